# The module kit's API reference: Doxygen's pages made from the comments of
# the headers kit.h brings, built with the rest (target kit_reference) and
# installed with the kit, or left out with a message where Doxygen is not
# installed.
set(KIT_REFERENCE_HEADERS
  kit/kit.h kit/keys.h kit/colors.h kit/menu.h kit/text_viewer.h
  kit/question.h kit/help_line.h kit/text_field.h
  palette/palette.h palette/hand_over_contract.h
  platform/platform.h platform/failures.h platform/number_text.h
  platform/usage.h platform/extended_keys.h
  prompts/key_wait.h prompts/refusal_window.h
  video/direct_video.h video/screen_rect.h
  windows/windows.h windows/window_modes.h windows/window_stack.h)
find_program(DOXYGEN doxygen)
if(NOT DOXYGEN)
  message(STATUS "The kit's API reference is left out: Doxygen is not "
                 "installed (apt-get install doxygen)")
  return()
endif()
list(TRANSFORM KIT_REFERENCE_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/src/
     OUTPUT_VARIABLE headers)
set(KIT_REFERENCE_DIR ${PROJECT_BINARY_DIR}/kit_reference)
# Each path quoted, as the tree's path may hold a blank.
list(JOIN headers "\" \"" KIT_REFERENCE_HEADERS)
set(KIT_REFERENCE_HEADERS "\"${KIT_REFERENCE_HEADERS}\"")
configure_file(${CMAKE_CURRENT_LIST_DIR}/kit_reference.Doxyfile.in
               ${PROJECT_BINARY_DIR}/Doxyfile.kit @ONLY)
add_custom_command(OUTPUT ${KIT_REFERENCE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KIT_REFERENCE_DIR}
  COMMAND ${DOXYGEN} ${PROJECT_BINARY_DIR}/Doxyfile.kit
  DEPENDS ${headers} ${CMAKE_CURRENT_LIST_DIR}/kit_reference.Doxyfile.in
  COMMENT "The kit's API reference (Doxygen)")
add_custom_target(kit_reference ALL DEPENDS ${KIT_REFERENCE_DIR}/index.html)
install(DIRECTORY ${KIT_REFERENCE_DIR}/
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zibek-course/kit
        COMPONENT kit)
