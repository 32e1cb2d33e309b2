# The browser build (emscripten). The same sources as the desktop; only link flags and the
# engine's platform edge differ. Included from the top CMakeLists when EMSCRIPTEN is set.

# catch must work (the JSON readers rely on it): native wasm exceptions, small and fast.
add_compile_options(-fwasm-exceptions)
# The coroutine shim (src/engine/coroutine.hpp) uses the experimental names on purpose.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# kolo_web_node_tool(<target>): a command-line tool run under node with the host's files.
function(kolo_web_node_tool target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endfunction()

# The font the browser build bundles (Debian's fonts-dejavu-core), where the engine looks.
set(KOLO_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
  "The TrueType font packed into the browser build's data file")

# kolo_web_game(<target>): the game as kolo.js + kolo.wasm + kolo.data for our own page
# (web/index.html). The assets and the font are packed into kolo.data; the data folder
# lives on IndexedDB (web/kolo_pre.js mounts it and reads it in before main).
function(kolo_web_game target)
  if(NOT EXISTS "${KOLO_WEB_FONT}")
    message(FATAL_ERROR "no font at ${KOLO_WEB_FONT}: install fonts-dejavu-core or set KOLO_WEB_FONT")
  endif()
  set(pre "${PROJECT_SOURCE_DIR}/web/kolo_pre.js")
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${KOLO_ASSETS_SOURCE_DIR}@/assets"
    # What the game never reads: the notes beside the assets and the level editor's tiles.
    "SHELL:--exclude-file *.md" "SHELL:--exclude-file ${KOLO_ASSETS_SOURCE_DIR}/Tiled"
    "SHELL:--preload-file ${KOLO_WEB_FONT}@/fonts/DejaVuSans.ttf"
    # The compiled translations, where the game looks for them in the page.
    "SHELL:--preload-file ${KOLO_LOCALE_BUILD_DIR}@/locale"
    "SHELL:--pre-js ${pre}"
    -lidbfs.js
    # SDL's audio resumes the suspended audio context on the first key or tap through
    # these; without them opening the audio fails in the page. (A file, since the names
    # start with "$", which the build tools would expand.)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library_funcs.json"
    -sINITIAL_MEMORY=33554432
    -sENVIRONMENT=web)
  # freetype inflates compressed fonts; its static package does not bring zlib along.
  find_package(ZLIB REQUIRED)
  target_link_libraries(${target} PRIVATE ZLIB::ZLIB)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${pre}")
  # The page's own words in every language (web/page_words.py), beside kolo.js.
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  file(GLOB catalogues CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/po/*.po")
  set(words "${CMAKE_CURRENT_BINARY_DIR}/kolo_words.js")
  add_custom_command(OUTPUT "${words}"
                     COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/web/page_words.py"
                             "${words}" ${catalogues}
                     DEPENDS "${PROJECT_SOURCE_DIR}/web/page_words.py" ${catalogues}
                     COMMENT "Writing the page's words in every language")
  add_custom_target(${target}_page_words DEPENDS "${words}")
  add_dependencies(${target} ${target}_page_words kolo_catalogues)
endfunction()

# The libraries are built static only, so their packages name their targets "-static";
# the layers link the plain names, as on the desktop.
function(kolo_web_static_aliases)
  foreach(lib IN ITEMS SDL2_image SDL2_ttf SDL2_mixer)
    if(TARGET ${lib}::${lib}-static AND NOT TARGET ${lib}::${lib})
      add_library(${lib}::${lib} INTERFACE IMPORTED)
      set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
    endif()
  endforeach()
endfunction()
