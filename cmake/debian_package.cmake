# `cpack -G DEB` packs the installed layout as two Debian packages, as
# Debian splits a program from what is built on it: zibek-course, the
# course (component `course`), and zibek-course-dev, the module kit
# (component `kit`). Each carries the copyright file and the changelog
# Debian asks of every package; those are installed only into the packages.
set(DEBIAN_MAINTAINER
    "${COURSE_NAME} maintainers <maintainers@zibek-course.example>")
set(DEBIAN_PACKAGES course kit)
set(DEBIAN_course_NAME ${COURSE_COMMAND})
set(DEBIAN_kit_NAME ${COURSE_COMMAND}-dev)

# The copyright file in Debian's machine-readable format, the license's
# text as its paragraph (its lines indented, its blank lines as " .").
file(READ ${PROJECT_SOURCE_DIR}/LICENSE DEBIAN_LICENSE_TEXT)
string(REGEX REPLACE "^.*\n\n(Permission)" "\\1" DEBIAN_LICENSE_TEXT
       "${DEBIAN_LICENSE_TEXT}")
string(STRIP "${DEBIAN_LICENSE_TEXT}" DEBIAN_LICENSE_TEXT)
string(REPLACE "\n\n" "\n.\n" DEBIAN_LICENSE_TEXT "${DEBIAN_LICENSE_TEXT}")
string(REPLACE "\n" "\n " DEBIAN_LICENSE_TEXT " ${DEBIAN_LICENSE_TEXT}")
set(debian_folder ${PROJECT_BINARY_DIR}/debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in
               ${debian_folder}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in
               ${debian_folder}/changelog @ONLY)
add_custom_command(OUTPUT ${debian_folder}/changelog.gz
  COMMAND gzip -9nfk ${debian_folder}/changelog
  DEPENDS ${debian_folder}/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${debian_folder}/changelog.gz)
foreach(package IN LISTS DEBIAN_PACKAGES)
  install(FILES ${debian_folder}/copyright ${debian_folder}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${DEBIAN_${package}_NAME}
          COMPONENT ${package} EXCLUDE_FROM_ALL)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/course.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME ${COURSE_COMMAND} COMPONENT course EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${COURSE_COMMAND})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${DEBIAN_PACKAGES})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DEBIAN_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_COURSE_PACKAGE_NAME ${DEBIAN_course_NAME})
set(CPACK_DEBIAN_KIT_PACKAGE_NAME ${DEBIAN_kit_NAME})
set(CPACK_DEBIAN_KIT_PACKAGE_SECTION devel)
# The kit's guide links to the course's documents.
set(CPACK_DEBIAN_KIT_PACKAGE_DEPENDS
    "${DEBIAN_course_NAME} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_KIT_PACKAGE_RECOMMENDS "cmake, g++")
# A summary, then the extended description in lines of at most 80
# characters.
set(CPACK_DEBIAN_COURSE_DESCRIPTION "${COURSE_NAME}: the start-up module
The start-up module of a multi-disk, text-mode training course on DOS,
on an emulated PC text screen in the terminal, with a stand-in for the
course's menu module. Run it with the command ${COURSE_COMMAND}.")
set(CPACK_DEBIAN_KIT_DESCRIPTION "${COURSE_NAME}: kit for the course's modules
The headers, static libraries and CMake package ZibekCourse with which the
course's other modules are built on the same system as the start-up
module, with the guide to writing one.")
# The libraries the start-up module links (the menu module is static), as
# dpkg-shlibdeps finds them; without it, the ones g++ links on Debian.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_COURSE_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_COURSE_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" /build/ /node_modules/)
include(CPack)
