# Copies one of the page's scripts (cmake -P) without its lines that hold
# only a comment, which the browser would fetch and never use: fewer bytes
# before the title.
#   cmake -DINPUT=page/host.js -DOUTPUT=web/host.js -P script_copy.cmake
file(READ "${INPUT}" text)
string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "" text "${text}")
string(REGEX REPLACE "^\n" "" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
