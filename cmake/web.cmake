# The web build: the system on the emulated PC as WebAssembly modules for a
# web page (src/platform/web), built with clang's wasm32-wasi target and
# wasm-ld, then binaryen's wasm-opt (asyncify). Without these tools, or
# without the PC fonts, the target `web` only says what is missing.
# The includer sets WEB_INCLUDE_DIR, where the system's headers are; with
# WEB_MODULES_ONLY (the installed kit's package) this is only the tools,
# the flags, web_object() and web_module().

# The tools, and what is missing for the web build, each by its Debian
# package (empty when nothing is).
set(WEB_MISSING "")
foreach(tool IN ITEMS "WEB_CLANGXX clang++ clang" "WEB_WASM_LD wasm-ld lld"
                      "WEB_WASM_OPT wasm-opt binaryen")
  separate_arguments(tool)
  list(GET tool 0 variable)
  list(GET tool 1 program)
  list(GET tool 2 package)
  find_program(${variable} ${program})
  if(NOT ${variable})
    list(APPEND WEB_MISSING "${program} (${package})")
  endif()
endforeach()
set(WEB_FONT_DIR /usr/share/fonts/pc CACHE PATH "Where fonts-pc keeps its fonts")
set(WEB_OUTPUT_DIR ${PROJECT_BINARY_DIR}/web)
# Ninja makes the folders of outputs, Make does not.
file(MAKE_DIRECTORY ${WEB_OUTPUT_DIR})

set(WEB_COMPILE_FLAGS --target=wasm32-wasi -std=c++20 -Os -DNDEBUG
    -fno-exceptions -fno-rtti ${STARTUP_WARNINGS}
    -I${WEB_INCLUDE_DIR})
# No start-up code and no WASI: the page calls the export "start".
set(WEB_LINK_FLAGS --target=wasm32-wasi -nostartfiles -Wl,--no-entry
    -Wl,--gc-sections -Wl,--strip-all -Wl,-z,stack-size=262144)
set(WEB_SUSPENDING_IMPORTS host.wait)

if(NOT WEB_MISSING)
  set(probe ${PROJECT_BINARY_DIR}/web-probe.cpp)
  file(WRITE ${probe} "#include <cstdint>\n#include <deque>\n#include <string>\n")
  execute_process(COMMAND ${WEB_CLANGXX} ${WEB_COMPILE_FLAGS} -fsyntax-only ${probe}
                  RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(NOT probe_result EQUAL 0)
    list(APPEND WEB_MISSING "the wasm32-wasi C and C++ libraries (wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32)")
  endif()
endif()
foreach(font Px_IBM_VGA9.ttf Px_IBM_MDA.ttf)
  if(NOT EXISTS ${WEB_FONT_DIR}/${font} AND NOT WEB_MODULES_ONLY)
    list(APPEND WEB_MISSING "${WEB_FONT_DIR}/${font} (fonts-pc)")
  endif()
endforeach()
if(WEB_MISSING)
  list(JOIN WEB_MISSING ", " missing)
  message(STATUS "The web build is skipped: missing ${missing}")
endif()

# web_compile(<source> <object> <what> <flags>...): the command that
# compiles `source` for the web into `object` with the extra flags, defined
# once, in the folder that first asks for it.
function(web_compile source object what)
  get_property(defined GLOBAL PROPERTY WEB_OBJECTS)
  # Make knows a custom command only in the folder that defines it: an
  # object asked for again from another folder would have no rule there.
  get_property(folder GLOBAL PROPERTY "WEB_OBJECT_FOLDER ${object}")
  if(folder AND NOT folder STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    message(FATAL_ERROR "${object} is compiled in ${folder}; from "
            "${CMAKE_CURRENT_SOURCE_DIR}, link its object as built there")
  endif()
  if(NOT object IN_LIST defined)
    set_property(GLOBAL APPEND PROPERTY WEB_OBJECTS ${object})
    set_property(GLOBAL PROPERTY "WEB_OBJECT_FOLDER ${object}"
                 ${CMAKE_CURRENT_SOURCE_DIR})
    # (as for WEB_OUTPUT_DIR)
    get_filename_component(folder ${object} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    add_custom_command(OUTPUT ${object}
      COMMAND ${WEB_CLANGXX} ${WEB_COMPILE_FLAGS} ${ARGN} -MD -MF ${object}.d
              -c ${source} -o ${object}
      DEPENDS ${source} DEPFILE ${object}.d
      COMMENT "WebAssembly: ${what}" VERBATIM)
  endif()
endfunction()

# The object of one source compiled for the web.
function(web_object source out)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
  set(object ${PROJECT_BINARY_DIR}/web-objects/${relative}.o)
  web_compile(${source} ${object} ${relative})
  set(${out} ${object} PARENT_SCOPE)
endfunction()

# web_declaration(<module> <layout> <out>): the object of `module`'s
# declaration section for `layout`, one per module (see web_compile).
if(NOT WEB_DECLARATION_SOURCE)
  set(WEB_DECLARATION_SOURCE
      ${PROJECT_SOURCE_DIR}/src/platform/web/declaration_section.cpp)
endif()
function(web_declaration module layout out)
  set(object ${PROJECT_BINARY_DIR}/web-objects/declarations/${module}.o)
  web_compile(${WEB_DECLARATION_SOURCE} ${object} "the declaration of ${layout}"
              "-DCOURSE_SHARED_BLOCK=\"${layout}\"")
  set(${out} ${object} PARENT_SCOPE)
endfunction()

# A module for the page at `output`: the sources compiled (objects, named
# *.o, taken as they are) and linked, then made able to suspend in the
# host's wait.
function(web_module output)
  set(objects "")
  foreach(source IN LISTS ARGN)
    if(NOT source MATCHES "\\.o$")
      web_object(${source} source)
    endif()
    list(APPEND objects ${source})
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND ${WEB_CLANGXX} ${WEB_LINK_FLAGS} ${objects} -o ${output}.linked
    COMMAND ${WEB_WASM_OPT} -Os --asyncify
            --pass-arg=asyncify-imports@${WEB_SUSPENDING_IMPORTS}
            ${output}.linked -o ${output}
    COMMAND ${CMAKE_COMMAND} -E rm ${output}.linked
    DEPENDS ${objects} COMMENT "WebAssembly module ${output}" VERBATIM)
endfunction()

if(WEB_MODULES_ONLY)
  return()
endif()
add_subdirectory(src/platform/web)
if(BUILD_TESTING)
  add_subdirectory(tests/web)
endif()
