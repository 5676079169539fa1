# Copies one of the page's files (cmake -P) with @START_UP_MODULE@ given
# by the build; a script also without its lines that hold only a comment,
# which the browser would fetch and never use: fewer bytes before the
# title.
#   cmake -DINPUT=page/host.js -DOUTPUT=web/host.js
#         -DSTART_UP_MODULE=startup.wasm -P page_copy.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${INPUT}" text)
if(INPUT MATCHES "\\.js$")
  string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "^\n" "" text "${text}")
endif()
string(REPLACE "@START_UP_MODULE@" "${START_UP_MODULE}" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
