# cmake -DSITE=DIR -DFILES=a,b,... -DTEMPLATE=IN -DOUTPUT=OUT -P site_version.cmake
# The service worker of the site in DIR: its version the digest of the
# site's files, so that any change to any of them makes a new worker.
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
foreach(file IN LISTS FILES)
  if(NOT file STREQUAL "./")
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
  endif()
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING ${all} 0 16 TERVOK_SITE_VERSION)
set(TERVOK_SITE_FILES "")
foreach(file IN LISTS FILES)
  string(APPEND TERVOK_SITE_FILES "\"${file}\", ")
endforeach()
string(REGEX REPLACE ", $" "" TERVOK_SITE_FILES "${TERVOK_SITE_FILES}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
