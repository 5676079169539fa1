# page_copy.cmake on small files (cmake -P): a page loses its comments, a
# script its comment lines and indentation, a style sheet its comments,
# blank lines and indentation, a page and a script get the start-up
# module's name; a template literal over several lines stops the copy
# rather than lose its indentation.
#   cmake -DPAGE_COPY=src/platform/web/page_copy.cmake -DWORK=dir -P page_copy_test.cmake
cmake_minimum_required(VERSION 3.25)

# Copies `input` (text) as file `name` and compares the copy with `expected`.
function(expect_copy name input expected)
  file(WRITE ${WORK}/${name} "${input}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DINPUT=${WORK}/${name} -DOUTPUT=${WORK}/copy-${name}
                          -DSTART_UP_MODULE=startup.wasm -P ${PAGE_COPY}
                  RESULT_VARIABLE status)
  file(READ ${WORK}/copy-${name} copied)
  if(NOT status EQUAL 0 OR NOT copied STREQUAL expected)
    message(FATAL_ERROR "${name}: status ${status}, copied as\n${copied}\ninstead of\n${expected}")
  endif()
endfunction()

expect_copy(a.js
"// The module.
export function f(a) {
  // Why.
  if (a) {
    return `x ${a}`;  // kept
  }

  return '@START_UP_MODULE@';
}
"
"export function f(a) {
if (a) {
return `x ${a}`;  // kept
}
return 'startup.wasm';
}
")

expect_copy(a.css
"/* The page. */
body { margin: 0;
  color: #ccc; }

/* Two
   lines, *one* star. */
a[href=\"x\"] { color: red; }
"
"body { margin: 0;
color: #ccc; }
a[href=\"x\"] { color: red; }
")

expect_copy(a.html
"<head>
<!-- Why, over
     two lines. -->
<link rel=\"preload\" href=\"@START_UP_MODULE@\">
</head>
<p>A - b -- c</p>
"
"<head>
<link rel=\"preload\" href=\"startup.wasm\">
</head>
<p>A - b -- c</p>
")

file(WRITE ${WORK}/b.js "const a = `x\n  y`;\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DINPUT=${WORK}/b.js -DOUTPUT=${WORK}/copy-b.js
                        -DSTART_UP_MODULE=startup.wasm -P ${PAGE_COPY}
                RESULT_VARIABLE status ERROR_VARIABLE error)
if(status EQUAL 0 OR NOT error MATCHES "template literal over several lines")
  message(FATAL_ERROR "b.js: a template literal over two lines copied (status ${status}): ${error}")
endif()
