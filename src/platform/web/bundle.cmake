# Writes the page's ES modules as one module (cmake -P), so that the page
# loads one script rather than a graph of them, one round of requests
# after another.
#   cmake -DDIR=web -DENTRY=host.js -DOUTPUT=web/page.js -P bundle.cmake
# Each module of DIR that ENTRY imports, directly or not, becomes a
# function scope run once, dependencies first (the order in which the
# browser runs a module graph), whose exports it returns as an object:
#   const module$words = (() => { const {unicode} = module$pc_tables;
#                                  ... return { rowsOf, ScreenWords }; })();
# It knows only the forms these modules use, and stops the build at any
# other import or export:
#   import { a, b } from './name.js';     (no renaming, no default)
#   export const|class|function|async function NAME ...
# The whole stays a module (strict, deferred) for the page to load.
cmake_minimum_required(VERSION 3.25)

set(identifier "[A-Za-z_$][A-Za-z0-9_$]*")
set(import_form "(^|\n)import {([^}]*)} from '\\./([A-Za-z0-9_]+)\\.js'")
set(export_form "(^|\n)export (const|class|function|async function) (${identifier})")

# The variable that holds the exports of module `file` (a.js: module$a).
function(scope_of file variable)
  string(REGEX REPLACE "\\.js$" "" name "${file}")
  set(${variable} "module$${name}" PARENT_SCOPE)
endfunction()

# Appends module `file` to `bundle` after the modules it imports, once;
# `visiting` holds those on the way to it, to find a cycle (which a scope
# run once cannot give).
function(add_module file)
  if(file IN_LIST added)
    return()
  endif()
  if(file IN_LIST visiting)
    message(FATAL_ERROR "bundle: ${file} imports itself through ${visiting}")
  endif()
  if(NOT EXISTS "${DIR}/${file}")
    message(FATAL_ERROR "bundle: ${file} (imported) not found in ${DIR}")
  endif()
  list(APPEND visiting ${file})
  file(READ "${DIR}/${file}" text)

  # Imports: each module imported first, then the names read from it.
  string(REGEX MATCHALL "${import_form}" imports "${text}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "${import_form}" "\\3" imported "${import}")
    string(REGEX REPLACE "${import_form}" "\\2" names "${import}")
    if(names MATCHES "[^A-Za-z0-9_$, \t\n]| as ")
      message(FATAL_ERROR "bundle: ${file}: an import form not known here: ${import}")
    endif()
    add_module(${imported}.js)
  endforeach()
  scope_of(${file} scope)
  string(REGEX REPLACE "${import_form};"
         "\\1const {\\2} = module$\\3;" text "${text}")

  # Exports: the declarations kept, their names returned.
  string(REGEX MATCHALL "${export_form}" exports "${text}")
  set(names "")
  foreach(export IN LISTS exports)
    string(REGEX REPLACE "${export_form}" "\\3" name "${export}")
    list(APPEND names ${name})
  endforeach()
  string(REGEX REPLACE "(^|\n)export (const|class|function|async function) "
         "\\1\\2 " text "${text}")

  # Whatever import or export is left is a form this script does not know.
  if(text MATCHES "(^|\n)[ \t]*(import|export)([ \t{*]|$)"
     OR text MATCHES "import\\(|import\\.meta")
    string(REGEX MATCH "(^|\n)[ \t]*(import|export)[^\n]*|import\\(|import\\.meta" form "${text}")
    message(FATAL_ERROR "bundle: ${file}: an import or export form not known here: ${form}")
  endif()

  list(JOIN names ", " returned)
  string(APPEND bundle "const ${scope} = (() => {\n${text}\nreturn { ${returned} };\n})();\n")
  list(APPEND added ${file})
  set(bundle "${bundle}" PARENT_SCOPE)
  set(added "${added}" PARENT_SCOPE)
endfunction()

set(bundle "")
set(added "")
set(visiting "")
add_module(${ENTRY})
file(WRITE "${OUTPUT}" "${bundle}")
