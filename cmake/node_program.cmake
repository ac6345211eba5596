# In WebAssembly the tools' programs (tervok_node_program) run under node,
# on the machine's own files (NODERAWFS), so that the tests can run the
# page's core as they run the native one.
function(tervok_node_program target)
  if(EMSCRIPTEN)
    # emcc runs its JavaScript passes at the link with node, which needs the
    # modules Debian ships for them (acorn).
    # Run by the build (a custom command naming it) with plain node: the
    # toolchain's emulator adds a flag for threads that newer nodes refuse.
    set_target_properties(${target} PROPERTIES SUFFIX .js
                          CXX_LINKER_LAUNCHER "env;NODE_PATH=/usr/share/nodejs"
                          CROSSCOMPILING_EMULATOR node)
    target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
                        -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                        # node of any version: no fetch of the .wasm beside it
                        -sWASM_ASYNC_COMPILATION=0)
    target_link_libraries(${target} PRIVATE tervok_platform_node)
  endif()
endfunction()
