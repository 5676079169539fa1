# The native DOS build: STARTUP.COM and the stand-in menu module
# MENUDOS.TBC, built by the host g++ in 16-bit mode and linked by ld into
# .COM programs (tools/dos/com.ld), and the floppy images that carry them.
# The test build of both (with the hooks of src/platform/dos/test_hooks.h)
# and the test-only DOS tools go on images of their own.

find_program(DOS_AS as)
find_program(DOS_LD ld)
find_program(DOS_OBJCOPY objcopy)
if(NOT DOS_AS OR NOT DOS_LD OR NOT DOS_OBJCOPY OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(STATUS "DOS build skipped: needs g++, as, ld and objcopy")
  return()
endif()

set(DOS_OUT ${CMAKE_BINARY_DIR}/dos)
set(DOS_TOOLS ${PROJECT_SOURCE_DIR}/tools/dos)
set(DOS_PLATFORM_DIR ${PROJECT_SOURCE_DIR}/src/platform/dos)

set(DOS_COMPILE_OPTIONS
  -m16 -march=i386 -Os -mpreferred-stack-boundary=2 -ffreestanding
  -fno-exceptions -fno-rtti -fno-pic -fno-asynchronous-unwind-tables
  -fno-threadsafe-statics -nostdlib -ffunction-sections -fdata-sections
  # Keeps the compiler from turning the runtime's loops into calls of
  # themselves.
  -fno-tree-loop-distribute-patterns
  -Wall -Wextra -Wpedantic)

# A target's sources as absolute paths.
function(dos_absolute_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(directory ${target} SOURCE_DIR)
  set(result)
  foreach(source IN LISTS sources)
    if(NOT IS_ABSOLUTE ${source})
      set(source ${directory}/${source})
    endif()
    list(APPEND result ${source})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# An object library compiled for DOS; the directory's hosted options (and
# sanitizers) are replaced by the DOS ones.
function(dos_objects name)
  add_library(${name} OBJECT ${ARGN})
  set_property(TARGET ${name} PROPERTY COMPILE_OPTIONS ${DOS_COMPILE_OPTIONS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src
                                             ${PROJECT_SOURCE_DIR}/src/platform/shim)
endfunction()

dos_absolute_sources(system DOS_SYSTEM_SOURCES)
dos_objects(dos_system ${DOS_SYSTEM_SOURCES})
dos_objects(dos_platform
  ${DOS_PLATFORM_DIR}/carrier.cpp
  ${DOS_PLATFORM_DIR}/chain.cpp
  ${DOS_PLATFORM_DIR}/command_tail.cpp
  ${DOS_PLATFORM_DIR}/dos_files.cpp
  ${DOS_PLATFORM_DIR}/interrupt_handlers.cpp
  ${DOS_PLATFORM_DIR}/keyboard.cpp
  ${DOS_PLATFORM_DIR}/module_declaration.cpp
  ${DOS_PLATFORM_DIR}/open_failure.cpp
  ${DOS_PLATFORM_DIR}/program.cpp
  ${DOS_PLATFORM_DIR}/runtime.cpp
  ${DOS_PLATFORM_DIR}/screen.cpp
  ${DOS_PLATFORM_DIR}/sound_and_time.cpp
  ${DOS_PLATFORM_DIR}/video.cpp)
dos_objects(dos_release_hooks ${DOS_PLATFORM_DIR}/no_test_hooks.cpp)
dos_objects(dos_test_hooks ${DOS_PLATFORM_DIR}/test_hooks.cpp)
dos_objects(dos_test_tools ${PROJECT_SOURCE_DIR}/tests/dos/tools/machine_state.cpp
                           ${PROJECT_SOURCE_DIR}/tests/dos/tools/chain_probe.cpp
                           ${PROJECT_SOURCE_DIR}/tests/dos/tools/screen_dump.cpp
                           ${PROJECT_SOURCE_DIR}/tests/dos/tools/poll_count.cpp)

# The assembly parts: the start-up code and the interrupt entry points.
set(DOS_ASM_OBJECTS)
foreach(source ${DOS_TOOLS}/com_start.s ${DOS_PLATFORM_DIR}/interrupt_entries.s)
  get_filename_component(stem ${source} NAME_WE)
  set(object ${DOS_OUT}/obj/${stem}.o)
  add_custom_command(OUTPUT ${object}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DOS_OUT}/obj
    COMMAND ${DOS_AS} --32 -o ${object} ${source}
    DEPENDS ${source} VERBATIM)
  list(APPEND DOS_ASM_OBJECTS ${object})
endforeach()
list(GET DOS_ASM_OBJECTS 0 DOS_START_OBJECT)
list(GET DOS_ASM_OBJECTS 1 DOS_ENTRIES_OBJECT)

set(DOS_PROGRAMS)
# dos_program(<output path> <objects or generator expressions>...)
# ld collects no unused sections when it writes a flat binary, so the
# program is linked as ELF with the same script and then flattened.
function(dos_program output)
  get_filename_component(directory ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
    COMMAND ${DOS_LD} -m elf_i386 -nostdlib --gc-sections -z noexecstack
            --no-warn-rwx-segments --oformat elf32-i386
            -T ${DOS_TOOLS}/com.ld -Map ${output}.map -o ${output}.elf
            ${DOS_START_OBJECT} ${ARGN}
    COMMAND ${DOS_OBJCOPY} -O binary ${output}.elf ${output}
    DEPENDS ${DOS_TOOLS}/com.ld ${DOS_START_OBJECT} ${ARGN}
    COMMAND_EXPAND_LISTS VERBATIM)
  set(DOS_PROGRAMS ${DOS_PROGRAMS} ${output} PARENT_SCOPE)
endfunction()

set(DOS_STARTUP_OBJECTS ${DOS_ENTRIES_OBJECT} $<TARGET_OBJECTS:dos_system>
                        $<TARGET_OBJECTS:dos_platform>)
set(DOS_STANDIN_OBJECTS ${DOS_ENTRIES_OBJECT}
    "$<FILTER:$<TARGET_OBJECTS:dos_system>,EXCLUDE,program_entry>"
    $<TARGET_OBJECTS:dos_platform>)

dos_program(${DOS_OUT}/STARTUP.COM ${DOS_STARTUP_OBJECTS}
            $<TARGET_OBJECTS:dos_release_hooks>)
dos_program(${DOS_OUT}/test/STARTUP.COM ${DOS_STARTUP_OBJECTS}
            $<TARGET_OBJECTS:dos_test_hooks>)
dos_program(${DOS_OUT}/test/STATE.COM
            "$<FILTER:$<TARGET_OBJECTS:dos_test_tools>,INCLUDE,machine_state>"
            "$<FILTER:$<TARGET_OBJECTS:dos_platform>,INCLUDE,runtime|dos_files|command_tail>")
dos_program(${DOS_OUT}/test/SCREEN.COM
            "$<FILTER:$<TARGET_OBJECTS:dos_test_tools>,INCLUDE,screen_dump>"
            "$<FILTER:$<TARGET_OBJECTS:dos_platform>,INCLUDE,runtime|dos_files|command_tail|video>"
            $<TARGET_OBJECTS:dos_test_hooks>)
dos_program(${DOS_OUT}/test/POLLS.COM
            "$<FILTER:$<TARGET_OBJECTS:dos_test_tools>,INCLUDE,poll_count>"
            "$<FILTER:$<TARGET_OBJECTS:dos_platform>,INCLUDE,runtime|dos_files|command_tail|keyboard>"
            "$<FILTER:$<TARGET_OBJECTS:dos_system>,INCLUDE,number_text|key_trap>"
            $<TARGET_OBJECTS:dos_release_hooks>)
dos_program(${DOS_OUT}/test/CHAINT.COM ${DOS_STANDIN_OBJECTS}
            "$<FILTER:$<TARGET_OBJECTS:dos_test_tools>,INCLUDE,chain_probe>"
            $<TARGET_OBJECTS:dos_release_hooks>)

dos_absolute_sources(menu_standin DOS_STANDIN_SOURCES)
dos_objects(dos_standin ${DOS_STANDIN_SOURCES})
dos_program(${DOS_OUT}/MENUDOS.TBC ${DOS_STANDIN_OBJECTS}
            $<TARGET_OBJECTS:dos_standin> $<TARGET_OBJECTS:dos_release_hooks>)
dos_program(${DOS_OUT}/test/MENUDOS.TBC ${DOS_STANDIN_OBJECTS}
            $<TARGET_OBJECTS:dos_standin> $<TARGET_OBJECTS:dos_test_hooks>)

# The floppies: Disk #1 with both programs, Disk #2 with the start-up
# program only; the same pair again from the test build.
find_program(DOS_MFORMAT mformat)
find_program(DOS_MCOPY mcopy)
set(DOS_IMAGES)
if(DOS_MFORMAT AND DOS_MCOPY)
  foreach(build IN ITEMS release test)
    if(build STREQUAL "release")
      set(directory ${DOS_OUT})
    else()
      set(directory ${DOS_OUT}/test)
    endif()
    add_custom_command(
      OUTPUT ${directory}/DISK1.IMG ${directory}/DISK2.IMG
      COMMAND ${DOS_TOOLS}/make_floppies.sh ${directory}
      DEPENDS ${DOS_TOOLS}/make_floppies.sh ${directory}/STARTUP.COM
              ${directory}/MENUDOS.TBC
      VERBATIM)
    list(APPEND DOS_IMAGES ${directory}/DISK1.IMG ${directory}/DISK2.IMG)
  endforeach()
else()
  message(STATUS "DOS floppy images skipped: needs mtools")
endif()

add_custom_target(dos_build ALL DEPENDS ${DOS_PROGRAMS} ${DOS_IMAGES})
