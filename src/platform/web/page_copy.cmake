# Copies one of the page's files (cmake -P) with @START_UP_MODULE@ given
# by the build; also without what the browser would fetch and never use,
# fewer bytes before the title: a page's comments, a script's lines that
# hold only a comment and its lines' indentation, a style sheet's
# comments, blank lines and indentation.
#   cmake -DINPUT=page/host.js -DOUTPUT=web/host.js
#         -DSTART_UP_MODULE=startup.wasm -P page_copy.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${INPUT}" text)
if(INPUT MATCHES "\\.js$")
  string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "" text "${text}")
  # A line's indentation is part of a template literal that goes on over
  # it: a line with an odd number of backquotes stops the build instead.
  string(REGEX REPLACE "\\\\`|[^`\n]" "" backquotes "${text}")
  if(backquotes MATCHES "(^|\n)`(``)*(\n|$)")
    message(FATAL_ERROR "page_copy: ${INPUT}: a template literal over several lines, whose indentation would be lost")
  endif()
elseif(INPUT MATCHES "\\.css$")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
elseif(INPUT MATCHES "\\.html$")
  string(REGEX REPLACE "<!--([^-]|-[^-])*-->\n?" "" text "${text}")
endif()
if(INPUT MATCHES "\\.(js|css)$")
  string(REGEX REPLACE "(^|\n)[ \t]+" "\\1" text "${text}")
  string(REGEX REPLACE "\n\n+" "\n" text "${text}")
  string(REGEX REPLACE "^\n" "" text "${text}")
endif()
string(REPLACE "@START_UP_MODULE@" "${START_UP_MODULE}" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
