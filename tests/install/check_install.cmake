# Installs the build into a fresh temporary prefix and runs the installed programs from a
# working folder of their own, with no asset folder named anywhere and the source tree
# (and the build tree inside it) hidden: the game and kolo-level draw and export-tiled must
# find the data beside their own folder, and no installed program may name either tree.
# Also checks the desktop files, the man pages, the documents and the translations (each
# catalogue installed, and found and used by the installed game, chosen by --lang or the
# environment), and validates the desktop files when the validators are installed.
#   cmake -DBUILD=... -DSOURCE=... -DVERSION=... -DBINDIR=bin -DDATADIR=share/kolo
#         -DLOCALEDIR=share/locale -DLANGUAGES=de;ru -DMAN_PAGES=ON|OFF [-DSANITIZED=ON]
#         -P check_install.cmake
# The prefix lies outside both trees, as a real install does.
set(temp "$ENV{TMPDIR}")
if(NOT temp)
  set(temp "/tmp")
endif()
string(RANDOM LENGTH 10 tag)
set(PREFIX "${temp}/kolo-install-${tag}")
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

function(fail message)
  file(REMOVE_RECURSE "${PREFIX}")
  message(FATAL_ERROR "${message}")
endfunction()

set(expected ${BINDIR}/kolo ${BINDIR}/kolo-sim ${BINDIR}/kolo-level ${DATADIR}/Level/level_1.json
    ${DATADIR}/Config/TileDataConfig.json ${DATADIR}/Sprites/UI/bezel.png
    ${DATADIR}/Tiled/kolo_tiles.tsj
    share/applications/io.kolo.Kolo.desktop share/metainfo/io.kolo.Kolo.metainfo.xml
    share/doc/kolo/LICENSE share/doc/kolo/README.md)
foreach(language IN LISTS LANGUAGES)
  list(APPEND expected ${LOCALEDIR}/${language}/LC_MESSAGES/kolo.mo)
endforeach()
if(NOT LANGUAGES)
  fail("no translations to install")
endif()
if(MAN_PAGES)
  list(APPEND expected share/man/man6/kolo.6 share/man/man1/kolo-sim.1 share/man/man1/kolo-level.1)
endif()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    fail("not installed: ${file}")
  endif()
endforeach()
foreach(size 16 32 48 64 128 256)
  set(icon "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/io.kolo.Kolo.png")
  if(NOT EXISTS "${icon}")
    fail("no ${size}x${size} icon")
  endif()
  # The PNG's own width, from its header: the icon is the size its folder says.
  file(READ "${icon}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 width_hex)
  math(EXPR width "0x${width_hex}")
  if(NOT width EQUAL size)
    fail("the ${size}x${size} icon is ${width} pixels wide")
  endif()
endforeach()
if(MAN_PAGES)
  # Made from the programs' own help: the page names its options and the version.
  file(READ "${PREFIX}/share/man/man6/kolo.6" page)
  if(NOT page MATCHES "data\\\\-dir" OR NOT page MATCHES "${VERSION}")
    fail("kolo.6 holds no --data-dir or no version ${VERSION}")
  endif()
  # Made in the C locale: English, whatever the language of the one who built it.
  if(NOT page MATCHES "Exit status" OR NOT page MATCHES "the game ended as asked")
    fail("kolo.6 is not the English help")
  endif()
  file(READ "${PREFIX}/share/man/man1/kolo-level.1" page)
  if(NOT page MATCHES "export\\\\-tiled")
    fail("kolo-level.1 names no export-tiled")
  endif()
endif()

# No path of the source or the build tree in an installed program: an installed game must
# work with both gone. Not held of a sanitizer build, which is never shipped: the
# sanitizers' own records of where each check stands keep the headers' full paths (g++
# maps none of them), and they are what its reports print.
if(SANITIZED)
  set(programs_to_check "")
else()
  set(programs_to_check kolo kolo-sim kolo-level)
endif()
foreach(program IN LISTS programs_to_check)
  file(STRINGS "${PREFIX}/${BINDIR}/${program}" named REGEX "${SOURCE}|${BUILD}")
  if(named)
    list(GET named 0 first)
    fail("the installed ${program} names the source or build tree: ${first}")
  endif()
endforeach()

# The installed programs run with the source tree hidden under an empty folder, in a mount
# namespace of their own, where the system lets an unprivileged user make one.
set(hide "")
execute_process(COMMAND unshare --mount --map-root-user true RESULT_VARIABLE status
                OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
  set(hide unshare --mount --map-root-user sh -c "mount -t tmpfs tmpfs \"$0\" && exec \"$@\""
           "${SOURCE}")
else()
  message(STATUS "no mount namespace here: the installed programs run with the source tree in place")
endif()
set(work "${PREFIX}/elsewhere")
file(MAKE_DIRECTORY "${work}")
function(run_installed what)
  execute_process(
    COMMAND ${hide} ${CMAKE_COMMAND} -E env --unset=KOLO_ASSETS --unset=KOLO_ASSETS_DIR ${ARGN}
    WORKING_DIRECTORY "${work}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("the installed ${what} failed (${status}): ${err}")
  endif()
  set(err "${err}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

run_installed(kolo "${PREFIX}/${BINDIR}/kolo" --headless --frames 90 --no-analytics --data-dir data
              --screenshot shot.png)
if(NOT err MATCHES "Assets: ${PREFIX}/${DATADIR}")
  fail("the installed kolo did not read its installed assets: ${err}")
endif()
if(NOT EXISTS "${work}/shot.png" OR NOT EXISTS "${work}/data/preferences.json")
  fail("the installed kolo wrote no screenshot or preferences")
endif()
run_installed(kolo "${PREFIX}/${BINDIR}/kolo" --version)
if(NOT out STREQUAL "kolo ${VERSION}\n")
  fail("the installed kolo says it is \"${out}\", not kolo ${VERSION}")
endif()

# The installed catalogues, found beside the installed program and used: by --lang and by
# the environment's choice, over the help and the game alike.
run_installed(kolo "${PREFIX}/${BINDIR}/kolo" --help)
set(english_help "${out}")
foreach(language IN LISTS LANGUAGES)
  set(catalogue "${PREFIX}/${LOCALEDIR}/${language}/LC_MESSAGES/kolo.mo")
  run_installed(kolo "${PREFIX}/${BINDIR}/kolo" --lang ${language} --help)
  if(out STREQUAL english_help OR NOT out MATCHES "--data-dir DIR")
    fail("the installed kolo --lang ${language} --help is not translated:\n${out}")
  endif()
  run_installed(kolo "${PREFIX}/${BINDIR}/kolo" --headless --frames 2 --no-analytics
                --data-dir data-${language} --lang ${language})
  if(NOT err MATCHES "Language: ${language} \\(${catalogue}\\)")
    fail("the installed kolo --lang ${language} did not use ${catalogue}: ${err}")
  endif()
  run_installed(kolo env LC_ALL= LC_MESSAGES= LANG=C.UTF-8 LANGUAGE=xx:${language}
                "${PREFIX}/${BINDIR}/kolo" --headless --frames 2 --no-analytics
                --data-dir data-env-${language})
  if(NOT err MATCHES "Language: ${language} \\(${catalogue}\\)")
    fail("the installed kolo with LANGUAGE=xx:${language} did not use ${catalogue}: ${err}")
  endif()
endforeach()

run_installed(kolo-sim "${PREFIX}/${BINDIR}/kolo-sim" --level "${PREFIX}/${DATADIR}/Level/level_1.json"
              --steps 3)
if(NOT out MATCHES "\"step\":3")
  fail("the installed kolo-sim printed no step 3: ${out}")
endif()

set(level "${PREFIX}/${DATADIR}/Level/level_2.json")
run_installed("kolo-level draw" "${PREFIX}/${BINDIR}/kolo-level" draw "${level}" -o level_2.png)
run_installed("kolo-level export-tiled" "${PREFIX}/${BINDIR}/kolo-level" export-tiled "${level}"
              -o maps/level_2.tmj)
foreach(file level_2.png maps/level_2.tmj maps/kolo_tiles.tsj maps/kolo_tiles.png)
  if(NOT EXISTS "${work}/${file}")
    fail("the installed kolo-level wrote no ${file}")
  endif()
endforeach()

# The metainfo names the version being installed as its newest release.
file(READ "${PREFIX}/share/metainfo/io.kolo.Kolo.metainfo.xml" metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" newest "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  fail("the metainfo's newest release is ${CMAKE_MATCH_1}, the project's version ${VERSION}")
endif()

find_program(DESKTOP_VALIDATE desktop-file-validate)
if(DESKTOP_VALIDATE)
  execute_process(COMMAND "${DESKTOP_VALIDATE}" "${PREFIX}/share/applications/io.kolo.Kolo.desktop"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    fail("desktop-file-validate: ${out}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net
                          "${PREFIX}/share/metainfo/io.kolo.Kolo.metainfo.xml"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    fail("appstreamcli validate: ${out}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
