# course_module(<target> FILE <file name> [SHARED_BLOCK <layout>]
#               [FOLDER <folder>] SOURCES <source>...): one module of the
# course on the module kit (src/kit/kit.h), declaring the shared block of
# <layout> (platform/module_declaration.h; without it "INT16*12", the
# start-up module's), built for every home whose toolchain the build has,
# each under the file name the chain looks for:
#   <build>/<file name>      the Linux program for the terminal (the target),
#                            linked statically, the declaration in its file;
#   <build>/dos/<file name>  the DOS program, the module signature first
#                            (target <target>_dos, part of dos_build; with
#                            the tests, also <build>/dos/test/<file name>
#                            with the test hooks);
#   <build>/web/<file name>  the WebAssembly module with its declaration
#                            section (target <target>_web, in this tree
#                            part of web).
# With FOLDER (relative to the current binary folder), <folder> takes the
# place of <build> in all three; in this tree its web module is left out
# of web, which builds the page's folder, and of the default build: a
# module that is not the course's, such as a test's, stays out of what is
# served and installed.
# The sources define ProgramEntry and kProgramUsage. Each home's
# declaration is its source (COURSE_*_DECLARATION) compiled with the layout
# as COURSE_SHARED_BLOCK. Built on the installed kit, the DOS and web
# folders also get the installed start-up module of their home
# (COURSE_DOS_START_UP, COURSE_WEB_START_UP), so that each runs as it is.
# A layout the chain does not read (too long, too many values) is refused
# while the project is configured. COURSE_INCLUDE_DIR is where the system's
# headers are.

# course_start_up_beside(<folder> <file>...): the files copied into
# <folder>, once per folder.
function(course_start_up_beside folder)
  get_property(done GLOBAL PROPERTY "COURSE_START_UP ${folder}")
  if(NOT ARGN OR done)
    return()
  endif()
  set_property(GLOBAL PROPERTY "COURSE_START_UP ${folder}" TRUE)
  set(outputs "")
  foreach(file IN LISTS ARGN)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${folder}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${folder}/${name}
      DEPENDS ${file} VERBATIM)
    list(APPEND outputs ${folder}/${name})
  endforeach()
  string(MD5 name ${folder})
  string(SUBSTRING ${name} 0 12 name)
  add_custom_target(course_start_up_${name} ALL DEPENDS ${outputs})
endfunction()

# The check that a module's own objects use no heap, run before each
# home's link (no_heap_check.cmake).
set(COURSE_NO_HEAP_CHECK ${CMAKE_CURRENT_LIST_DIR}/no_heap_check.cmake)

# The program that tells whether the chain reads a layout, by the chain's
# own definitions (shared_block_layout.cpp).
set(COURSE_LAYOUT_PROBE_SOURCE ${CMAKE_CURRENT_LIST_DIR}/shared_block_layout.cpp)

# Stops the configure with a message naming the limits when the chain does
# not read `layout`. The probe is built once per build folder, and again
# when the headers it reads change.
function(course_layout_check target layout)
  set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/course_layout_probe)
  set(headers ${COURSE_INCLUDE_DIR}/platform/module_declaration.h
              ${COURSE_INCLUDE_DIR}/platform/platform.h
              ${COURSE_LAYOUT_PROBE_SOURCE})
  set(stale FALSE)
  foreach(header IN LISTS headers)
    if(NOT EXISTS ${probe} OR header IS_NEWER_THAN ${probe})
      set(stale TRUE)
    endif()
  endforeach()
  if(stale)
    # try_compile keeps its result in the cache: a name of its own, dropped.
    try_compile(COURSE_LAYOUT_PROBE_BUILT ${CMAKE_BINARY_DIR}/CMakeFiles/course_layout_probe_build
      ${COURSE_LAYOUT_PROBE_SOURCE}
      CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${COURSE_INCLUDE_DIR}"
      CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON
      OUTPUT_VARIABLE output COPY_FILE ${probe})
    set(built ${COURSE_LAYOUT_PROBE_BUILT})
    unset(COURSE_LAYOUT_PROBE_BUILT CACHE)
    if(NOT built)
      message(FATAL_ERROR "course_module(${target}): the layout probe does "
              "not build:\n${output}")
    endif()
  endif()
  execute_process(COMMAND ${probe} ${layout} OUTPUT_VARIABLE verdict
                  RESULT_VARIABLE status)
  list(LENGTH verdict fields)
  if(NOT status EQUAL 0 OR NOT fields EQUAL 3)
    message(FATAL_ERROR "course_module(${target}): the layout probe "
            "${probe} failed (${status}): ${verdict}")
  endif()
  list(GET verdict 0 reads)
  list(GET verdict 1 longest)
  list(GET verdict 2 most)
  if(reads)
    return()
  endif()
  set(refused "course_module(${target}): SHARED_BLOCK ${layout}")
  string(CONCAT form "items INT16 or INT16*N separated by commas, naming at "
         "most ${most} values")
  string(LENGTH "${layout}" length)
  if(length GREATER longest)
    message(FATAL_ERROR "${refused} is ${length} characters long; the chain "
            "reads a layout of at most ${longest} characters (${form})")
  endif()
  message(FATAL_ERROR "${refused} is no layout the chain reads: ${form}")
endfunction()

function(course_module target)
  cmake_parse_arguments(PARSE_ARGV 1 module "" "FILE;SHARED_BLOCK;FOLDER"
                        "SOURCES")
  if(NOT module_FILE OR NOT module_SOURCES)
    message(FATAL_ERROR "course_module(${target}): needs FILE and SOURCES")
  endif()
  if(NOT module_SHARED_BLOCK)
    set(module_SHARED_BLOCK "INT16*12")
  endif()
  course_layout_check(${target} "${module_SHARED_BLOCK}")
  if(module_FOLDER)
    get_filename_component(folder ${module_FOLDER} ABSOLUTE
                           BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
    set(terminal_folder ${folder})
    set(dos_folder ${folder}/dos)
    set(web_folder ${folder}/web)
  else()
    set(terminal_folder ${PROJECT_BINARY_DIR})
    set(dos_folder ${DOS_OUT})
    set(web_folder ${WEB_OUTPUT_DIR})
    # The course's own modules, which the installed start-up module's
    # folders leave out.
    set_property(GLOBAL APPEND PROPERTY COURSE_MODULE_FILES ${module_FILE})
  endif()
  set(layout_definition "COURSE_SHARED_BLOCK=\"${module_SHARED_BLOCK}\"")
  set(sources "")
  foreach(source IN LISTS module_SOURCES)
    get_filename_component(source ${source} ABSOLUTE)
    list(APPEND sources ${source})
  endforeach()

  add_library(${target}_declaration OBJECT ${COURSE_TERMINAL_DECLARATION})
  target_compile_definitions(${target}_declaration PRIVATE ${layout_definition})
  target_link_libraries(${target}_declaration PRIVATE ZibekCourse::platform_shared)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ZibekCourse::kit
    ZibekCourse::terminal_main ${target}_declaration)
  # Only the sections the module uses (the declaration is retained). A
  # copy works wherever it is put; the sanitizers' run-times cannot be
  # linked statically.
  target_link_options(${target} PRIVATE -Wl,--gc-sections)
  if(NOT STARTUP_SANITIZE)
    target_link_options(${target} PRIVATE -static)
  endif()
  # A link warning (such as a static program calling the name service,
  # which loads shared libraries at run time) is an error where warnings are.
  if(STARTUP_WERROR)
    target_link_options(${target} PRIVATE -Wl,--fatal-warnings)
  endif()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${module_FILE}
    SUFFIX "" RUNTIME_OUTPUT_DIRECTORY ${terminal_folder})
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DMODULE=${module_FILE}
            -P ${COURSE_NO_HEAP_CHECK} $<TARGET_OBJECTS:${target}>
    COMMAND_EXPAND_LISTS VERBATIM)

  if(COMMAND dos_program)
    dos_objects(${target}_dos_objects ${sources})
    dos_objects(${target}_dos_signature ${COURSE_DOS_DECLARATION})
    target_compile_definitions(${target}_dos_signature PRIVATE
                               ${layout_definition})
    set(programs "")
    foreach(build IN LISTS DOS_BUILDS)
      if(build STREQUAL "release")
        set(output ${dos_folder}/${module_FILE})
      else()
        set(output ${dos_folder}/${build}/${module_FILE})
      endif()
      dos_program(${output} ${target}_dos_signature ${DOS_MODULE_OBJECTS}
                  ${DOS_${build}_HOOKS} NO_HEAP ${target}_dos_objects)
      list(APPEND programs ${output})
    endforeach()
    add_custom_target(${target}_dos ALL DEPENDS ${programs})
    course_start_up_beside(${dos_folder} ${COURSE_DOS_START_UP})
    if(TARGET dos_build)
      add_dependencies(dos_build ${target}_dos)
    endif()
  endif()

  if(WEB_COURSE_MODULE)
    web_declaration(${target} ${module_SHARED_BLOCK} declaration)
    web_module(${web_folder}/${module_FILE} ${WEB_COURSE_MODULE}
               ${declaration} NO_HEAP ${sources})
    if(NOT TARGET web)
      # On the installed kit: part of the default build.
      add_custom_target(${target}_web ALL DEPENDS ${web_folder}/${module_FILE})
      course_start_up_beside(${web_folder} ${COURSE_WEB_START_UP})
    else()
      add_custom_target(${target}_web DEPENDS ${web_folder}/${module_FILE})
      add_dependencies(${target}_web web_course_module_objects)
      if(NOT module_FOLDER)
        add_dependencies(web ${target}_web)
      endif()
    endif()
  endif()
endfunction()
