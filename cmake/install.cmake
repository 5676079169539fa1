# Installing the course: one command of its own on PATH, which runs the
# start-up module in the course's folder under libexec/, beside the menu
# module it hands over to; the modules themselves stay off PATH. `cpack -G
# DEB` packs the same layout.
include(GNUInstallDirs)

set(COURSE_COMMAND zibek-course)
set(COURSE_FOLDER ${CMAKE_INSTALL_LIBEXECDIR}/${COURSE_COMMAND})
set(COURSE_DOC_FOLDER ${CMAKE_INSTALL_DATAROOTDIR}/doc/${COURSE_COMMAND})

# Installed programs are stripped, as with --strip (the build keeps its
# debug information).
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")

install(TARGETS startup menu_module RUNTIME DESTINATION ${COURSE_FOLDER})
# The start-up module under the command's name too, so that its usage text
# and its reports name the command the user typed.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/course_link)
file(CREATE_LINK startup ${PROJECT_BINARY_DIR}/course_link/${COURSE_COMMAND}
     SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/course_link/${COURSE_COMMAND}
        DESTINATION ${COURSE_FOLDER})

# The command finds the course's folder from its own place, so that the
# installed tree may be moved as a whole.
file(RELATIVE_PATH COURSE_FOLDER_FROM_COMMAND /${CMAKE_INSTALL_BINDIR}
     /${COURSE_FOLDER})
configure_file(${CMAKE_CURRENT_LIST_DIR}/course_command.sh.in
               ${PROJECT_BINARY_DIR}/${COURSE_COMMAND} @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/${COURSE_COMMAND}
        DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${COURSE_DOC_FOLDER})
# The documents and pictures the README links to, at the same places
# beside it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${COURSE_DOC_FOLDER}
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/bench DESTINATION ${COURSE_DOC_FOLDER}
        FILES_MATCHING PATTERN "*.md" PATTERN "node_modules" EXCLUDE)

# The command's manual page, made from the start-up module's usage text.
set(COURSE_MANUAL ${PROJECT_BINARY_DIR}/${COURSE_COMMAND}.1)
add_custom_command(OUTPUT ${COURSE_MANUAL}
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/manual_page.sh $<TARGET_FILE:startup>
          ${COURSE_COMMAND} 1 "run the ${COURSE_NAME} in a terminal"
          "${COURSE_NAME} ${PROJECT_VERSION}" ${COURSE_MANUAL}
  DEPENDS startup ${CMAKE_CURRENT_LIST_DIR}/manual_page.sh VERBATIM)
add_custom_target(manual_page ALL DEPENDS ${COURSE_MANUAL})
install(FILES ${COURSE_MANUAL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${COURSE_COMMAND})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "${COURSE_NAME}: the start-up module in a terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "The start-up module of a multi-disk, text-mode training course on DOS, on an emulated PC text screen in the terminal, with a stand-in for the course's menu module. Run it with the command ${COURSE_COMMAND}.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${COURSE_NAME} maintainers")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The libraries the start-up module links (the menu module is static), as
# dpkg-shlibdeps finds them; without it, the ones g++ links on Debian.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
endif()
set(CPACK_SOURCE_IGNORE_FILES /\\.git/ /build/ /node_modules/)
include(CPack)
