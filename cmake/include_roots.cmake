# Each library sees the project's headers only through include roots of its
# own: a folder in the build tree holding links to the folders (or files) it
# publishes, written as the project writes its includes ("view/transform.h").
# A library reaches another's headers only by linking it, so an include that
# runs up through the layers does not compile, and a call that does does not
# link (tervok_link_check below).
function(tervok_include_root target)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${path})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# The programs, tests, benchmarks and fuzzers stand on top: they may name any
# of the project's headers, from the project's root.
function(tervok_top_level target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Links every object of a static library into a program of its own with only
# the libraries it declares, so a call into a layer it does not link (an
# upward call) fails the build, with the linker naming the symbol.
function(tervok_link_check library)
  if(EMSCRIPTEN OR TERVOK_FUZZ)
    return()
  endif()
  set(check ${library}_link_check)
  add_executable(${check} ${PROJECT_SOURCE_DIR}/cmake/link_check_main.cpp)
  target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  set_target_properties(${check} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                        ${PROJECT_BINARY_DIR}/link-checks)
endfunction()
