# Installing the course: one command of its own on PATH, which runs the
# start-up module in the course's folder under libexec/, beside the menu
# module it hands over to; the modules themselves stay off PATH. `cpack -G
# DEB` packs the same layout (debian_package.cmake). Installs without a
# component of their own are the course's.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME course)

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
# beside it; the guide to writing modules comes with the kit.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${COURSE_DOC_FOLDER}
        FILES_MATCHING PATTERN "*.md" PATTERN "*.png"
        PATTERN "modules.md" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/docs/modules.md
        DESTINATION ${COURSE_DOC_FOLDER}/docs COMPONENT kit)
install(FILES ${PROJECT_SOURCE_DIR}/bench/README.md
        DESTINATION ${COURSE_DOC_FOLDER}/bench)
install(FILES ${PROJECT_SOURCE_DIR}/bench/dos/README.md
        DESTINATION ${COURSE_DOC_FOLDER}/bench/dos)

# The command's manual page, made from the start-up module's usage text,
# compressed as Debian installs manual pages.
set(COURSE_MANUAL ${PROJECT_BINARY_DIR}/${COURSE_COMMAND}.1)
add_custom_command(OUTPUT ${COURSE_MANUAL}.gz
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/manual_page.sh $<TARGET_FILE:startup>
          ${COURSE_COMMAND} 1 "run the ${COURSE_NAME} in a terminal"
          "${COURSE_NAME} ${PROJECT_VERSION}" ${COURSE_MANUAL}
  COMMAND gzip -9nf ${COURSE_MANUAL}
  DEPENDS startup ${CMAKE_CURRENT_LIST_DIR}/manual_page.sh VERBATIM)
add_custom_target(manual_page ALL DEPENDS ${COURSE_MANUAL}.gz)
install(FILES ${COURSE_MANUAL}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
