# The browser tests' packages, installed as locked (npm ci) where they are
# missing or older than the lock file; without npm, or when npm ci fails,
# skipped with the reason (the browser tests then say what they lack).
# Usage: cmake -DNPM=... -P install_packages.cmake (in the folder of
# package-lock.json).
set(installed node_modules/.package-lock.json)
if(EXISTS ${installed} AND NOT package-lock.json IS_NEWER_THAN ${installed})
  message("the locked packages are installed")
  return()
endif()
if(NOT NPM)
  message("SKIPPED: npm is not installed (Debian's npm), so npm ci cannot install the browser tests' packages")
  return()
endif()
execute_process(COMMAND ${NPM} ci --no-audit --no-fund RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  string(STRIP "${output}" output)
  message("${output}\nSKIPPED: npm ci in tests/web failed (status ${status}), see above")
  return()
endif()
message("installed the locked packages (npm ci)")
