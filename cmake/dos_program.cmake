# DOS programs from object libraries, built by the host g++ in 16-bit mode
# and linked by ld into .COM programs. Included by the DOS build and by the
# installed kit's package; the includer sets DOS_INCLUDE_DIRS (where the
# system's headers and the 16-bit shim are) and DOS_START (the object
# library of the start-up code, first in every program), and
# DOS_LINKER_SCRIPT before linking. DOS_TOOLS_FOUND says whether the tools
# are there.
find_program(DOS_LD ld)
find_program(DOS_OBJCOPY objcopy)
set(DOS_TOOLS_FOUND FALSE)
if(NOT DOS_LD OR NOT DOS_OBJCOPY OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  return()
endif()
set(DOS_TOOLS_FOUND TRUE)

set(DOS_COMPILE_OPTIONS
  -m16 -march=i386 -Os -mpreferred-stack-boundary=2 -ffreestanding
  -fno-exceptions -fno-rtti -fno-pic -fno-asynchronous-unwind-tables
  -fno-threadsafe-statics -nostdlib -ffunction-sections -fdata-sections
  # Keeps the compiler from turning the runtime's loops into calls of
  # themselves.
  -fno-tree-loop-distribute-patterns
  ${STARTUP_WARNINGS})

# dos_objects(<name> <sources>...): an object library compiled for DOS; the
# directory's hosted options (and sanitizers) are replaced by the DOS ones.
# Assembly sources are assembled as 32-bit objects (they say .code16).
function(dos_objects name)
  add_library(${name} OBJECT ${ARGN})
  set_property(TARGET ${name} PROPERTY COMPILE_OPTIONS
    "$<$<COMPILE_LANGUAGE:CXX>:${DOS_COMPILE_OPTIONS}>"
    "$<$<COMPILE_LANGUAGE:ASM>:-m32>")
  set_property(TARGET ${name} PROPERTY CXX_STANDARD 20)
  target_include_directories(${name} PRIVATE ${DOS_INCLUDE_DIRS})
endfunction()

set(DOS_PROGRAMS)
# dos_program(<output path> <object libraries>... [NO_HEAP <object
# libraries>...]): the start-up code, then the libraries' objects; those
# after NO_HEAP, a module's own, are refused before the link when they use
# the heap (course_module(), COURSE_NO_HEAP_CHECK). ld collects no unused
# sections when it writes a flat binary, so the program is linked as ELF
# with the same script and then flattened.
function(dos_program output)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "" "NO_HEAP")
  set(objects)
  set(own)
  set(built)
  foreach(library IN ITEMS ${DOS_START} ${program_UNPARSED_ARGUMENTS}
                           ${program_NO_HEAP})
    list(APPEND objects $<TARGET_OBJECTS:${library}>)
    if(library IN_LIST program_NO_HEAP)
      list(APPEND own $<TARGET_OBJECTS:${library}>)
    endif()
    get_target_property(imported ${library} IMPORTED)
    if(NOT imported)
      list(APPEND built ${library})
    endif()
  endforeach()
  set(check "")
  if(own)
    get_filename_component(name ${output} NAME)
    set(check COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DMODULE=${name}
              -P ${COURSE_NO_HEAP_CHECK} ${own})
  endif()
  get_filename_component(directory ${output} DIRECTORY)
  # The libraries built here as well as their objects: a target-level
  # dependency, so that every generator builds the objects before this
  # command.
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
    ${check}
    COMMAND ${DOS_LD} -m elf_i386 -nostdlib --gc-sections -z noexecstack
            --no-warn-rwx-segments --oformat elf32-i386
            -T ${DOS_LINKER_SCRIPT} -Map ${output}.map -o ${output}.elf
            ${objects}
    COMMAND ${DOS_OBJCOPY} -O binary ${output}.elf ${output}
    DEPENDS ${DOS_LINKER_SCRIPT} ${built} ${objects}
    COMMAND_EXPAND_LISTS VERBATIM)
  set(DOS_PROGRAMS ${DOS_PROGRAMS} ${output} PARENT_SCOPE)
endfunction()
