# Run by cpack once the package's files are in place: the package's own
# changelog, changelog.Debian.gz, one entry a release of CHANGELOG.md (which
# the package holds as changelog.gz), each signed by the package's maintainer
# on the release's date, as Debian's tools write it.
file(STRINGS ${CPACK_TERVOK_CHANGELOG} entries REGEX "^## ")
set(text "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^## ([^ ]+) \\(([^)]+)\\)$" "\\1;\\2" release "${entry}")
  list(GET release 0 version)
  list(GET release 1 day)
  execute_process(COMMAND date -u -R -d "${day} 12:00" OUTPUT_VARIABLE date
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND text "tervok (${version}-${CPACK_DEBIAN_PACKAGE_RELEASE}) unstable; urgency=medium\n\n"
                     "  * tervok ${version}: see changelog.gz.\n\n"
                     " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n\n")
endforeach()
string(STRIP "${text}" text)
set(doc ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/tervok)
file(WRITE ${doc}/changelog.Debian "${text}\n")
execute_process(COMMAND gzip -9n ${doc}/changelog.Debian COMMAND_ERROR_IS_FATAL ANY)
