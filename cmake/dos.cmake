# The native DOS build: STARTUP.COM and the stand-in menu module
# MENUDOS.TBC, built by the host g++ in 16-bit mode and linked by ld into
# .COM programs (src/platform/dos/com.ld), and the floppy images that carry
# them. With the tests, the test build of both (with the hooks of
# src/platform/dos/test_hooks.h) and the test-only DOS tools go on images of
# their own.
#
# Each program is a list of small object libraries; the system's are the
# same sources as the hosted build's, compiled for DOS with -Werror, which
# is what keeps them freestanding.

# The tools, the options and dos_objects() and dos_program(), which the
# installed kit's course_module() uses too.
set(DOS_INCLUDE_DIRS ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/platform/shim)
set(DOS_START dos_start)
include(${CMAKE_CURRENT_LIST_DIR}/dos_program.cmake)
if(NOT DOS_TOOLS_FOUND)
  message(STATUS "DOS build skipped: needs g++, ld and objcopy (Debian: g++ binutils)")
  return()
endif()
# The assembly parts go through g++ too (which hands them to as).
set(CMAKE_ASM_COMPILER ${CMAKE_CXX_COMPILER})
enable_language(ASM)

set(DOS_OUT ${CMAKE_BINARY_DIR}/dos)

# dos_objects_of(<name> <hosted target>): the hosted target's sources,
# compiled for DOS, with every warning an error.
function(dos_objects_of name target)
  source_paths_of(${target} sources)
  dos_objects(${name} ${sources})
  target_compile_options(${name} PRIVATE -Werror)
endfunction()

set(DOS_SYSTEM)
foreach(layer IN LISTS SYSTEM_LAYERS)
  dos_objects_of(dos_layer_${layer} ${layer})
  list(APPEND DOS_SYSTEM dos_layer_${layer})
endforeach()
dos_objects_of(dos_platform_shared platform_shared)
dos_objects_of(dos_startup_entry startup_entry)
dos_objects_of(dos_kit kit)
# The DOS platform lists its own: dos_start, dos_interrupt_entries,
# dos_runtime, dos_platform, dos_release_hooks, dos_test_hooks,
# dos_keyboard, dos_video, and DOS_LINKER_SCRIPT.
add_subdirectory(src/platform/dos)

# What every program on the DOS platform links, but its entry and hooks.
set(DOS_PLATFORM_PROGRAM dos_interrupt_entries ${DOS_SYSTEM} dos_platform_shared
                         dos_platform dos_keyboard dos_video dos_runtime)

# What course_module() links into a module besides its own objects and its
# signature: the kit and the layers and platform below it; and the hooks of
# each build.
list(TRANSFORM KIT_LAYERS PREPEND dos_layer_ OUTPUT_VARIABLE dos_kit_layers)
set(DOS_MODULE_OBJECTS dos_kit ${dos_kit_layers} dos_interrupt_entries
    dos_platform_shared dos_platform dos_keyboard dos_video dos_runtime)
set(DOS_release_HOOKS dos_release_hooks)
set(DOS_test_HOOKS dos_test_hooks)

dos_program(${DOS_OUT}/STARTUP.COM dos_startup_entry ${DOS_PLATFORM_PROGRAM}
            dos_release_hooks)
set(DOS_BUILDS release)
if(BUILD_TESTING)
  dos_program(${DOS_OUT}/test/STARTUP.COM dos_startup_entry
              ${DOS_PLATFORM_PROGRAM} dos_test_hooks)
  dos_objects(dos_machine_state ${PROJECT_SOURCE_DIR}/tests/dos/tools/machine_state.cpp)
  dos_objects(dos_chain_probe ${PROJECT_SOURCE_DIR}/tests/dos/tools/chain_probe.cpp)
  dos_objects(dos_screen_dump ${PROJECT_SOURCE_DIR}/tests/dos/tools/screen_dump.cpp)
  dos_program(${DOS_OUT}/test/STATE.COM dos_machine_state dos_runtime)
  dos_objects(dos_poll_count ${PROJECT_SOURCE_DIR}/tests/dos/tools/poll_count.cpp)
  dos_program(${DOS_OUT}/test/SCREEN.COM dos_screen_dump dos_runtime dos_video
              dos_test_hooks)
  dos_program(${DOS_OUT}/test/POLLS.COM dos_poll_count dos_runtime dos_keyboard
              dos_platform_shared dos_release_hooks)
  dos_program(${DOS_OUT}/test/CHAINT.COM dos_chain_probe ${DOS_PLATFORM_PROGRAM}
              dos_release_hooks)
  list(APPEND DOS_BUILDS test)
endif()

# The floppies: Disk #1 with both programs, Disk #2 with the start-up
# program only; the same pair again from the test build.
find_program(DOS_MFORMAT mformat)
find_program(DOS_MCOPY mcopy)
set(DOS_IMAGES)
if(DOS_MFORMAT AND DOS_MCOPY)
  foreach(build IN LISTS DOS_BUILDS)
    if(build STREQUAL "release")
      set(directory ${DOS_OUT})
    else()
      set(directory ${DOS_OUT}/test)
    endif()
    add_custom_command(
      OUTPUT ${directory}/DISK1.IMG ${directory}/DISK2.IMG
      COMMAND ${PROJECT_SOURCE_DIR}/tools/dos/make_floppies.sh ${directory}
      DEPENDS ${PROJECT_SOURCE_DIR}/tools/dos/make_floppies.sh
              ${directory}/STARTUP.COM ${directory}/MENUDOS.TBC
      VERBATIM)
    list(APPEND DOS_IMAGES ${directory}/DISK1.IMG ${directory}/DISK2.IMG)
  endforeach()
else()
  message(STATUS "DOS floppy images skipped: needs mtools (Debian: mtools)")
endif()

add_custom_target(dos_build ALL DEPENDS ${DOS_PROGRAMS} ${DOS_IMAGES})
