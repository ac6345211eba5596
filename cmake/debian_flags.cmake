# Debian's build flags for a package's programs, as dpkg-buildflags gives
# them with every hardening feature on: fortified string and memory calls,
# the stack protector, relocations read-only and bound at start (bindnow).
# The build type's own flags follow them, so an optimised build keeps its
# -O3, the level the benchmarks measure.
find_program(TERVOK_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TERVOK_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "TERVOK_DEBIAN_FLAGS needs dpkg-buildflags (Debian's package dpkg-dev)")
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  # Run in the source tree, whose path the flags then map to ".".
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${TERVOK_DPKG_BUILDFLAGS} --get ${kind}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
string(PREPEND CMAKE_CXX_FLAGS "${debian_CPPFLAGS} ${debian_CXXFLAGS} ")
string(PREPEND CMAKE_EXE_LINKER_FLAGS "${debian_LDFLAGS} ")
message(STATUS "Debian's build flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS} | ${debian_LDFLAGS}")
