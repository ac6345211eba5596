# The layers as layers.json declares them: tervok_layer(TARGET FOLDER) gives a
# library or program of the layer in FOLDER its include root, its links and,
# for a static library, its link check, all from the table.
#
# The include root is a folder in the build tree holding links, written as the
# project writes its includes ("view/lines.h"): the layer's own folder whole;
# of each layer it uses, the public headers (or the one header it names), and
# every project header those reach in turn. A library publishes no include
# folder of its own: what a target may name is its own root, nothing more, so
# a header it does not use does not compile for it, and a call into a library
# it does not link does not link (the link check).
file(READ ${PROJECT_SOURCE_DIR}/layers.json TERVOK_LAYERS)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/layers.json)

# The index of the layer in FOLDER, or a stop naming the table.
function(tervok_layer_index folder out)
  string(JSON count LENGTH "${TERVOK_LAYERS}" layers)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON here GET "${TERVOK_LAYERS}" layers ${i} folder)
    if(here STREQUAL folder)
      set(${out} ${i} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "layers.json declares no layer ${folder}")
endfunction()

# The list at KEY of layer I (empty where the layer has none).
function(tervok_layer_list i key out)
  string(JSON kind ERROR_VARIABLE missing TYPE "${TERVOK_LAYERS}" layers ${i} ${key})
  set(items)
  if(NOT missing)
    string(JSON count LENGTH "${TERVOK_LAYERS}" layers ${i} ${key})
    if(count GREATER 0)
      math(EXPR last "${count} - 1")
      foreach(j RANGE ${last})
        string(JSON item GET "${TERVOK_LAYERS}" layers ${i} ${key} ${j})
        list(APPEND items ${item})
      endforeach()
    endif()
  endif()
  set(${out} ${items} PARENT_SCOPE)
endfunction()

# The string at KEY of layer I, or "".
function(tervok_layer_string i key out)
  string(JSON value ERROR_VARIABLE missing GET "${TERVOK_LAYERS}" layers ${i} ${key})
  if(missing)
    set(value "")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# What one use grants: the library to link ("" where the used layer is off
# by its option) and the headers it may name.
function(tervok_layer_grant use library_out headers_out)
  string(JSON layers_count LENGTH "${TERVOK_LAYERS}" layers)
  if(use MATCHES "\\.h$")
    get_filename_component(folder ${use} DIRECTORY)
    set(headers ${use})
  else()
    set(folder ${use})
  endif()
  tervok_layer_index(${folder} i)
  tervok_layer_string(${i} option option)
  tervok_layer_string(${i} library library)
  if(NOT library)
    message(FATAL_ERROR "layers.json: ${use} is used, but ${folder} is no library")
  endif()
  if(option AND NOT ${option})
    set(library "")
    set(headers)
  elseif(NOT use MATCHES "\\.h$")
    tervok_layer_list(${i} public names)
    set(headers)
    foreach(name IN LISTS names)
      list(APPEND headers ${folder}/${name})
    endforeach()
  endif()
  set(${library_out} "${library}" PARENT_SCOPE)
  set(${headers_out} ${headers} PARENT_SCOPE)
endfunction()

# HEADERS and every project header they reach through their includes, but
# those inside FOLDER (the root holds the folder whole).
function(tervok_layer_reach folder out)
  set(queue ${ARGN})
  set(seen)
  while(queue)
    list(POP_FRONT queue header)
    if(header IN_LIST seen OR header MATCHES "^${folder}/")
      continue()
    endif()
    list(APPEND seen ${header})
    file(STRINGS ${PROJECT_SOURCE_DIR}/${header} lines
         REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" name "${line}")
      list(APPEND queue ${name})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(tervok_layer target folder)
  tervok_layer_index(${folder} i)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  elseif(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  else()
    set(scope PUBLIC)
  endif()

  tervok_layer_list(${i} uses uses)
  set(granted)
  foreach(use IN LISTS uses)
    tervok_layer_grant(${use} library headers)
    if(library)
      target_link_libraries(${target} ${scope} ${library})
    endif()
    list(APPEND granted ${headers})
  endforeach()
  tervok_layer_list(${i} packages packages)
  foreach(package IN LISTS packages)
    find_package(${package} REQUIRED)
  endforeach()
  tervok_layer_list(${i} libraries libraries)
  target_link_libraries(${target} ${scope} ${libraries})

  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
    file(REMOVE_RECURSE ${root})
    tervok_layer_reach(${folder} reached ${granted})
    foreach(path IN LISTS folder reached)
      get_filename_component(parent ${root}/${path} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PRIVATE ${root})
  endif()
  if(type STREQUAL "STATIC_LIBRARY")
    tervok_link_check(${target})
  endif()
endfunction()

# The tests, benchmarks and fuzzers stand on top: they may name any of the
# project's headers, from the project's root.
function(tervok_top_level target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Links every object of a static library into a program of its own with only
# the libraries it declares, so a call into a layer it does not link (an
# upward call, or a system library the table does not give it) fails the
# build, with the linker naming the symbol.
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
