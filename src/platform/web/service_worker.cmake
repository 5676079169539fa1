# Writes the page's service worker (cmake -P): page/sw.js.in with @BUILD@
# from the SHA-256 of the FILES in DIR, and @FILES@ their names and those
# of the UNHASHED files.
#   cmake -DTEMPLATE=sw.js.in -DOUTPUT=sw.js -DDIR=web -DFILES="a;b"
#         -DUNHASHED="c" -P service_worker.cmake
set(hashes "")
set(names "")
foreach(file IN LISTS FILES)
  file(SHA256 ${DIR}/${file} hash)
  string(APPEND hashes "${file}=${hash}\n")
  list(APPEND names "'${file}'")
endforeach()
foreach(file IN LISTS UNHASHED)
  list(APPEND names "'${file}'")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 BUILD)
list(JOIN names ", " FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
