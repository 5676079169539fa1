# WebAssembly modules for the page, built with clang's wasm32-wasi target
# and wasm-ld, then binaryen's wasm-opt (asyncify). Included by the web
# build and by the installed kit's package; the includer sets
# WEB_INCLUDE_DIR (where the system's headers are) and may set
# WEB_DECLARATION_SOURCE. WEB_MISSING names what is missing for it (Debian
# packages), empty when nothing is.
find_program(WEB_CLANGXX clang++)
find_program(WEB_WASM_LD wasm-ld)
find_program(WEB_WASM_OPT wasm-opt)
find_program(WEB_NM NAMES llvm-nm llvm-nm-14)

set(WEB_COMPILE_FLAGS --target=wasm32-wasi -std=c++20 -Os -DNDEBUG
    -fno-exceptions -fno-rtti ${STARTUP_WARNINGS}
    -I${WEB_INCLUDE_DIR})
# No start-up code and no WASI: the page calls the export "start".
set(WEB_LINK_FLAGS --target=wasm32-wasi -nostartfiles -Wl,--no-entry
    -Wl,--gc-sections -Wl,--strip-all -Wl,-z,stack-size=262144)
set(WEB_SUSPENDING_IMPORTS host.wait)

set(WEB_MISSING "")
foreach(tool IN ITEMS "WEB_CLANGXX;clang++ (clang)" "WEB_WASM_LD;wasm-ld (lld)"
                      "WEB_WASM_OPT;wasm-opt (binaryen)"
                      "WEB_NM;llvm-nm (llvm-14)")
  list(GET tool 0 variable)
  list(GET tool 1 what)
  if(NOT ${variable})
    list(APPEND WEB_MISSING ${what})
  endif()
endforeach()
if(NOT WEB_MISSING)
  set(probe ${CMAKE_BINARY_DIR}/web-probe.cpp)
  file(WRITE ${probe} "#include <cstdint>\n#include <deque>\n#include <string>\n")
  execute_process(COMMAND ${WEB_CLANGXX} ${WEB_COMPILE_FLAGS} -fsyntax-only ${probe}
                  RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(NOT probe_result EQUAL 0)
    list(APPEND WEB_MISSING "the wasm32-wasi C++ library (wasi-libc, libc++-14-dev-wasm32, libc++abi-14-dev-wasm32, libclang-rt-14-dev-wasm32)")
  endif()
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
    web_command(${object}
      COMMAND ${WEB_CLANGXX} ${WEB_COMPILE_FLAGS} ${ARGN} -MD -MF ${object}.d
              -c ${source} -o ${object}
      DEPENDS ${source} DEPFILE ${object}.d
      COMMENT "WebAssembly: ${what}")
  endif()
endfunction()

# web_command(<output> COMMAND ... [DEPENDS ...] ...): a custom command for
# one output of the web build, which first makes the output's folder (Ninja
# makes the folders of outputs, Make does not).
function(web_command output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    ${ARGN} VERBATIM)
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
# host's wait. Those after NO_HEAP, a module's own, are refused before the
# link when they use the heap (course_module(), COURSE_NO_HEAP_CHECK).
function(web_module output)
  cmake_parse_arguments(PARSE_ARGV 1 module "" "" "NO_HEAP")
  set(objects "")
  set(own "")
  foreach(source IN LISTS module_UNPARSED_ARGUMENTS module_NO_HEAP)
    set(given ${source})
    if(NOT source MATCHES "\\.o$")
      web_object(${source} source)
    endif()
    list(APPEND objects ${source})
    if(given IN_LIST module_NO_HEAP)
      list(APPEND own ${source})
    endif()
  endforeach()
  set(check "")
  if(own)
    get_filename_component(name ${output} NAME)
    set(check COMMAND ${CMAKE_COMMAND} -DNM=${WEB_NM} -DMODULE=${name}
              -P ${COURSE_NO_HEAP_CHECK} ${own})
  endif()
  web_command(${output}
    ${check}
    COMMAND ${WEB_CLANGXX} ${WEB_LINK_FLAGS} ${objects} -o ${output}.linked
    COMMAND ${WEB_WASM_OPT} -Os --asyncify
            --pass-arg=asyncify-imports@${WEB_SUSPENDING_IMPORTS}
            ${output}.linked -o ${output}
    COMMAND ${CMAKE_COMMAND} -E rm ${output}.linked
    DEPENDS ${objects} COMMENT "WebAssembly module ${output}")
endfunction()
