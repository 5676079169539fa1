# skipped_test(<name> <reason>): a test this machine cannot build or run,
# registered all the same as one that skips saying why (what is missing,
# by its Debian package), so that the summary of `make test` names it.
function(skipped_test name reason)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
endfunction()
