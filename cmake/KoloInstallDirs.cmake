# Where cmake --install puts the game, known before the programs are built: each program
# finds the game's data by the way from its own folder to the data folder, so the same
# layout works under any prefix (the lookup never names the prefix, the build tree or the
# source tree).
#   CMAKE_INSTALL_BINDIR   the programs (GNUInstallDirs; Debian: games)
#   KOLO_INSTALL_DATADIR   the game's data (default share/kolo; Debian: share/games/kolo)
#   CMAKE_INSTALL_LOCALEDIR  the translations, <language>/LC_MESSAGES/kolo.mo
#                          (GNUInstallDirs: share/locale, where every program's are)
# The desktop entry, the metainfo, the icons and the man pages go where desktops and man
# look (share/applications, share/metainfo, share/icons, share/man), whatever these say.
include(GNUInstallDirs)

set(KOLO_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/kolo" CACHE STRING
    "Where the game's data go, relative to the install prefix (Debian: share/games/kolo)")

# The way from the programs' folder to the data folder. Two relative folders are taken
# under any one prefix; an absolute one under the prefix configured.
function(kolo_install_path dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  elseif(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${KOLO_INSTALL_DATADIR}"
         OR IS_ABSOLUTE "${CMAKE_INSTALL_LOCALEDIR}")
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  else()
    set(${out} "/prefix/${dir}" PARENT_SCOPE)
  endif()
endfunction()
kolo_install_path("${CMAKE_INSTALL_BINDIR}" kolo_bin_path)
kolo_install_path("${KOLO_INSTALL_DATADIR}" kolo_data_path)
file(RELATIVE_PATH KOLO_ASSETS_FROM_PROGRAM "${kolo_bin_path}" "${kolo_data_path}")
kolo_install_path("${CMAKE_INSTALL_LOCALEDIR}" kolo_locale_path)
file(RELATIVE_PATH KOLO_LOCALE_FROM_PROGRAM "${kolo_bin_path}" "${kolo_locale_path}")

# In the build tree the programs lie in app/: the same way from there leads to a link to
# the source tree's assets, so a program run from its build tree reads the assets being
# edited, found exactly as an installed one finds its own.
function(kolo_link_build_tree_assets)
  cmake_path(ABSOLUTE_PATH KOLO_ASSETS_FROM_PROGRAM BASE_DIRECTORY "${PROJECT_BINARY_DIR}/app"
             NORMALIZE OUTPUT_VARIABLE link)
  cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${link}" NORMALIZE inside)
  if(NOT inside)
    message(WARNING "The data folder ${KOLO_INSTALL_DATADIR} lies outside the build tree "
                    "as seen from ${CMAKE_INSTALL_BINDIR}: programs run from the build tree "
                    "need --assets or KOLO_ASSETS")
    return()
  endif()
  if(IS_SYMLINK "${link}" OR EXISTS "${link}")
    file(REMOVE "${link}")
  endif()
  cmake_path(GET link PARENT_PATH parent)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/assets" "${link}" SYMBOLIC)
endfunction()
if(NOT EMSCRIPTEN)
  kolo_link_build_tree_assets()
endif()
