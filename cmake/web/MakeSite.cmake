# cmake -DSITE=... -DSOURCE=... -P MakeSite.cmake: copies the page and its
# companions next to the built game and names the offline cache after the
# build's contents.
file(GLOB files ${SOURCE}/*)
file(COPY ${files} DESTINATION ${SITE})
set(hashed "")
foreach(part dinothaw.js dinothaw.wasm dinothaw.data index.html)
  file(SHA256 ${SITE}/${part} h)
  string(APPEND hashed ${h})
endforeach()
string(SHA256 version "${hashed}")
string(SUBSTRING ${version} 0 12 version)
file(READ ${SOURCE}/sw.js worker)
string(REPLACE "@BUILD@" ${version} worker "${worker}")
file(WRITE ${SITE}/sw.js "${worker}")
