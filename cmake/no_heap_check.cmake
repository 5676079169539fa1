# Refuses a module's objects that use the heap: a course module has none in
# any home (DOS gives a program none), so its data lives in fixed arrays
# and on the stack. Run before a link:
#   cmake -DNM=<nm> -DMODULE=<file name> -P no_heap_check.cmake <objects>...
# Fails naming the object and what it calls when one refers to operator
# new (any form) or to malloc, calloc or realloc.
set(objects "")
set(after_script FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last})
  if(after_script)
    list(APPEND objects "${CMAKE_ARGV${index}}")
  elseif(CMAKE_ARGV${index} STREQUAL CMAKE_SCRIPT_MODE_FILE)
    set(after_script TRUE)
  endif()
endforeach()
foreach(object IN LISTS objects)
  execute_process(COMMAND ${NM} -u ${object} OUTPUT_VARIABLE undefined
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} cannot read ${object}")
  endif()
  string(REGEX MATCH "U (_Zn[wa][A-Za-z0-9_]*|malloc|calloc|realloc)\n"
         call "${undefined}")
  if(call)
    string(REGEX REPLACE "^U |\n$" "" call "${call}")
    if(call MATCHES "^_Zn[wa]")
      set(call "operator new (${call})")
    endif()
    get_filename_component(name ${object} NAME)
    message(FATAL_ERROR "${MODULE} uses the heap: ${name} calls ${call}. A "
            "course module has no heap in any home (DOS gives a program "
            "none): keep its data in fixed arrays and on the stack, without "
            "new, std::string, std::vector or std::function.")
  endif()
endforeach()
