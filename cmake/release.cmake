# The release as CHANGELOG.md's first entry states it, "## VERSION (DATE)",
# the one place the version is written; read before project() names it.
# Sets TERVOK_RELEASE_VERSION, TERVOK_RELEASE_DATE (YYYY-MM-DD), its month as
# the manual pages date themselves ("January 2027"), and TERVOK_RELEASES, the
# AppStream <release> lines of every entry, the newest first.
set(TERVOK_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TERVOK_CHANGELOG})
file(STRINGS ${TERVOK_CHANGELOG} tervok_entries REGEX "^## ")
set(TERVOK_RELEASES "")
foreach(entry IN LISTS tervok_entries)
  if(NOT entry MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
    message(FATAL_ERROR "CHANGELOG.md: \"${entry}\" is not an entry's heading, \"## 1.2.3 (YYYY-MM-DD)\"")
  endif()
  if(NOT DEFINED TERVOK_RELEASE_VERSION)
    set(TERVOK_RELEASE_VERSION ${CMAKE_MATCH_1})
    set(TERVOK_RELEASE_DATE "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}")
    set(months January February March April May June July August September October November December)
    math(EXPR month_index "${CMAKE_MATCH_3} - 1")
    list(GET months ${month_index} month)
    set(TERVOK_RELEASE_MONTH "${month} ${CMAKE_MATCH_2}")
  endif()
  string(APPEND TERVOK_RELEASES
         "    <release version=\"${CMAKE_MATCH_1}\" date=\"${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}\"/>\n")
endforeach()
if(NOT DEFINED TERVOK_RELEASE_VERSION)
  message(FATAL_ERROR "CHANGELOG.md holds no entry \"## 1.2.3 (YYYY-MM-DD)\": the release has no version")
endif()
string(STRIP "${TERVOK_RELEASES}" TERVOK_RELEASES)
