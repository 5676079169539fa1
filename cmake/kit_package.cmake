# The module kit, installed for modules built outside this tree (component
# `kit`, the Debian package zibek-course-dev): its headers, its libraries for the
# terminal (and DOS and the web where built), and the CMake package
# ZibekCourse, whose course_module() builds a module as it does here:
#   find_package(ZibekCourse REQUIRED)
#   course_module(hello FILE MENUDOS.TBC SOURCES hello.cpp)
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(KIT_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/zibek-course)
set(KIT_LIBRARY_DIR ${CMAKE_INSTALL_LIBDIR}/zibek-course)
set(KIT_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZibekCourse)
# The start-up module of each home but the terminal's, which course_module()
# puts beside a module's DOS and web forms.
set(KIT_HOME_DIR ${CMAKE_INSTALL_DATADIR}/zibek-course)

# What course_module() links: the kit, the layers below it, and the
# platform on the terminal. Here under the names the package gives them.
set(KIT_TARGETS kit ${KIT_LAYERS} platform_shared pc_machine linux_chain
                terminal_front_end terminal_main)
foreach(target IN LISTS KIT_TARGETS)
  add_library(ZibekCourse::${target} ALIAS ${target})
endforeach()

install(TARGETS ${KIT_TARGETS} EXPORT ZibekCourseTargets COMPONENT kit
        ARCHIVE DESTINATION ${KIT_LIBRARY_DIR}
        OBJECTS DESTINATION ${KIT_LIBRARY_DIR}/objects)
install(EXPORT ZibekCourseTargets NAMESPACE ZibekCourse::
        DESTINATION ${KIT_PACKAGE_DIR} COMPONENT kit)

# The headers of the kit and of what it includes: the layers up to the
# prompts and the platform's interface.
foreach(folder IN ITEMS kit ${KIT_LAYERS})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/${folder}/
          DESTINATION ${KIT_INCLUDE_DIR}/${folder} COMPONENT kit
          FILES_MATCHING PATTERN "*.h")
endforeach()
file(GLOB platform_headers ${PROJECT_SOURCE_DIR}/src/platform/*.h)
install(FILES ${platform_headers} DESTINATION ${KIT_INCLUDE_DIR}/platform
        COMPONENT kit)

# The sources of the declarations, which course_module() compiles with each
# module's layout.
set(KIT_DECLARATION_DIR ${KIT_PACKAGE_DIR}/declarations)
install(FILES ${COURSE_TERMINAL_DECLARATION}
        DESTINATION ${KIT_DECLARATION_DIR}/terminal COMPONENT kit)

# The kit for DOS, where this build has the DOS build: the objects of a
# module's start-up code, signature, kit, layers, platform and release
# hooks, the linker script, the 16-bit shim and dos_program.cmake.
set(KIT_DOS_OBJECTS "")
if(TARGET dos_kit)
  set(dos_libraries dos_start ${DOS_MODULE_OBJECTS} ${DOS_release_HOOKS})
  install(TARGETS ${dos_libraries} EXPORT ZibekCourseDosTargets COMPONENT kit
          OBJECTS DESTINATION ${KIT_LIBRARY_DIR}/dos)
  install(EXPORT ZibekCourseDosTargets NAMESPACE ZibekCourse::
          DESTINATION ${KIT_PACKAGE_DIR} COMPONENT kit)
  install(FILES ${DOS_LINKER_SCRIPT} DESTINATION ${KIT_LIBRARY_DIR}/dos
          COMPONENT kit)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/platform/shim/
          DESTINATION ${KIT_INCLUDE_DIR}/shim COMPONENT kit)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/dos_program.cmake
          DESTINATION ${KIT_PACKAGE_DIR} COMPONENT kit)
  install(FILES ${COURSE_DOS_DECLARATION}
          DESTINATION ${KIT_DECLARATION_DIR}/dos COMPONENT kit)
  install(FILES ${PROJECT_SOURCE_DIR}/src/platform/dos/module_declaration.h
          DESTINATION ${KIT_INCLUDE_DIR}/platform/dos COMPONENT kit)
  install(FILES ${DOS_OUT}/STARTUP.COM DESTINATION ${KIT_HOME_DIR}/dos
          COMPONENT kit)
  list(TRANSFORM DOS_MODULE_OBJECTS PREPEND ZibekCourse::
       OUTPUT_VARIABLE KIT_DOS_OBJECTS)
  get_filename_component(KIT_DOS_LINKER_SCRIPT ${DOS_LINKER_SCRIPT} NAME)
endif()

# The kit for the web, where this build has the web build and has built
# it: the objects a module links besides its own, the relative paths of
# which the package lists, web_program.cmake for the tools and functions,
# and the page.
set(KIT_WEB_OBJECTS "")
if(WEB_COURSE_MODULE)
  foreach(object IN LISTS WEB_COURSE_MODULE)
    file(RELATIVE_PATH relative ${PROJECT_BINARY_DIR}/web-objects ${object})
    get_filename_component(folder ${relative} DIRECTORY)
    install(FILES ${object} DESTINATION ${KIT_LIBRARY_DIR}/web/${folder}
            COMPONENT kit OPTIONAL)
    list(APPEND KIT_WEB_OBJECTS ${relative})
  endforeach()
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/web_program.cmake
          DESTINATION ${KIT_PACKAGE_DIR} COMPONENT kit)
  # The page without the course's modules (course_module()).
  get_property(course_modules GLOBAL PROPERTY COURSE_MODULE_FILES)
  set(excluded "")
  foreach(module IN LISTS course_modules)
    list(APPEND excluded PATTERN "${module}*" EXCLUDE)
  endforeach()
  install(DIRECTORY ${WEB_OUTPUT_DIR}/ DESTINATION ${KIT_HOME_DIR}/web
          COMPONENT kit ${excluded})
  install(FILES ${WEB_DECLARATION_SOURCE}
          DESTINATION ${KIT_DECLARATION_DIR}/web COMPONENT kit)
  install(FILES ${PROJECT_SOURCE_DIR}/src/platform/web/module_format.h
          DESTINATION ${KIT_INCLUDE_DIR}/platform/web COMPONENT kit)
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ZibekCourseConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ZibekCourseConfig.cmake
  INSTALL_DESTINATION ${KIT_PACKAGE_DIR}
  PATH_VARS KIT_INCLUDE_DIR KIT_LIBRARY_DIR KIT_HOME_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZibekCourseConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZibekCourseConfig.cmake
              ${PROJECT_BINARY_DIR}/ZibekCourseConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/course_module.cmake
              ${CMAKE_CURRENT_LIST_DIR}/shared_block_layout.cpp
              ${CMAKE_CURRENT_LIST_DIR}/no_heap_check.cmake
        DESTINATION ${KIT_PACKAGE_DIR} COMPONENT kit)
