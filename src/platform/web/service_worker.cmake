# Writes the page's service worker (cmake -P): page/sw.js.in with @BUILD@
# from the SHA-256 of the FILES in DIR, @FILES@ their names and
# @OPTIONAL_FILES@ those of the OPTIONAL ones (kept, not hashed).
#   cmake -DTEMPLATE=sw.js.in -DOUTPUT=sw.js -DDIR=web -DFILES="a;b"
#         -DOPTIONAL="c" -P service_worker.cmake
set(hashes "")
set(names "")
foreach(file IN LISTS FILES)
  file(SHA256 ${DIR}/${file} hash)
  string(APPEND hashes "${file}=${hash}\n")
  list(APPEND names "'${file}'")
endforeach()
set(optional "")
foreach(file IN LISTS OPTIONAL)
  list(APPEND optional "'${file}'")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 BUILD)
list(JOIN names ", " FILES)
list(JOIN optional ", " OPTIONAL_FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
