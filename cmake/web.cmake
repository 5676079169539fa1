# The web build: the system on the emulated PC as WebAssembly modules for a
# web page (src/platform/web), with the tools and commands of
# web_program.cmake. Without these tools, or without the PC fonts, the
# target `web` only says what is missing.
set(WEB_INCLUDE_DIR ${PROJECT_SOURCE_DIR}/src)
include(${CMAKE_CURRENT_LIST_DIR}/web_program.cmake)
# The page's precompressed files: gzip's always, brotli's where Debian's
# brotli is installed.
find_program(WEB_GZIP gzip)
find_program(WEB_BROTLI brotli)
set(WEB_FONT_DIR /usr/share/fonts/pc CACHE PATH "Where fonts-pc keeps its fonts")
set(WEB_OUTPUT_DIR ${PROJECT_BINARY_DIR}/web)
# The page's ES modules one by one, which its folder leaves out (it runs
# them as the one script they are built into), for the tests and benches.
set(WEB_MODULES_DIR ${PROJECT_BINARY_DIR}/web_modules)
foreach(font Px_IBM_VGA9.ttf Px_IBM_MDA.ttf)
  if(NOT EXISTS ${WEB_FONT_DIR}/${font})
    list(APPEND WEB_MISSING "${WEB_FONT_DIR}/${font} (fonts-pc)")
  endif()
endforeach()
# The page's PNG icons from its SVG one (librsvg2-bin).
find_program(WEB_RSVG_CONVERT rsvg-convert)
if(NOT WEB_RSVG_CONVERT)
  list(APPEND WEB_MISSING "rsvg-convert (librsvg2-bin)")
endif()
if(WEB_MISSING)
  list(JOIN WEB_MISSING ", " missing)
  message(STATUS "The web build is skipped: missing ${missing}")
endif()

add_subdirectory(src/platform/web)
if(BUILD_TESTING)
  add_subdirectory(tests/web)
endif()
