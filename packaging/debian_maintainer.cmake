# Read by cpack as it makes the package: the maintainer as Debian's own tools
# (dch, debchange) take it, DEBFULLNAME (else NAME) and DEBEMAIL (else EMAIL),
# where DEBEMAIL may hold "Name <address>" whole.
set(name "$ENV{DEBFULLNAME}")
if(name STREQUAL "")
  set(name "$ENV{NAME}")
endif()
set(email "$ENV{DEBEMAIL}")
if(email STREQUAL "")
  set(email "$ENV{EMAIL}")
endif()
if(email MATCHES "^(.*[^ ]) *<([^>]+)>$")
  if(name STREQUAL "")
    set(name "${CMAKE_MATCH_1}")
  endif()
  set(email "${CMAKE_MATCH_2}")
endif()
if(name STREQUAL "" OR NOT email MATCHES "^[^@ ]+@[^@ ]+$")
  message(FATAL_ERROR "The package needs its maintainer: set DEBFULLNAME to a name and DEBEMAIL "
                      "to an e-mail address, as for Debian's own tools")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${name} <${email}>")
