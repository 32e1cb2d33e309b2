# The browser build (emscripten). The same sources as the desktop; only link flags and the
# engine's platform edge differ. Included from the top CMakeLists when EMSCRIPTEN is set.

# catch must work (the JSON readers rely on it): native wasm exceptions, small and fast.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# kolo_web_node_tool(<target>): a command-line tool run under node with the host's files.
function(kolo_web_node_tool target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endfunction()
