# Installs the build into a fresh temporary prefix and runs the installed game headless
# from a working folder of its own, with no asset folder named anywhere: it must find the
# share folder beside its bin/ folder. Also checks the desktop files, and validates them
# when the validators are installed.
#   cmake -DBUILD=... -P check_install.cmake
# The prefix lies outside the build tree, as a real install does (a program inside the
# build tree reads the source tree's assets).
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

foreach(file bin/kolo bin/kolo-sim bin/kolo-level share/kolo/Level/level_1.json
        share/kolo/Config/TileDataConfig.json share/kolo/Sprites/UI/bezel.png
        share/applications/io.kolo.Kolo.desktop share/metainfo/io.kolo.Kolo.metainfo.xml)
  if(NOT EXISTS "${PREFIX}/${file}")
    file(REMOVE_RECURSE "${PREFIX}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
foreach(size 16 32 48 64 128 256)
  set(icon "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/io.kolo.Kolo.png")
  if(NOT EXISTS "${icon}")
    message(FATAL_ERROR "no ${size}x${size} icon")
  endif()
  # The PNG's own width, from its header: the icon is the size its folder says.
  file(READ "${icon}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 32 8 width_hex)
  math(EXPR width "0x${width_hex}")
  if(NOT width EQUAL size)
    message(FATAL_ERROR "the ${size}x${size} icon is ${width} pixels wide")
  endif()
endforeach()

set(work "${PREFIX}/elsewhere")
file(MAKE_DIRECTORY "${work}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=KOLO_ASSETS --unset=KOLO_ASSETS_DIR
          "${PREFIX}/bin/kolo" --headless --frames 90 --no-analytics --data-dir data
          --screenshot shot.png
  WORKING_DIRECTORY "${work}" RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed kolo failed (${status}): ${err}")
endif()
if(NOT err MATCHES "Assets: ${PREFIX}/share/kolo")
  message(FATAL_ERROR "the installed kolo did not read its installed assets: ${err}")
endif()
if(NOT EXISTS "${work}/shot.png" OR NOT EXISTS "${work}/data/preferences.json")
  message(FATAL_ERROR "the installed kolo wrote no screenshot or preferences")
endif()

execute_process(COMMAND "${PREFIX}/bin/kolo-sim" --level "${PREFIX}/share/kolo/Level/level_1.json"
                        --steps 3
                RESULT_VARIABLE status OUTPUT_VARIABLE trace ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT trace MATCHES "\"step\":3")
  message(FATAL_ERROR "the installed kolo-sim failed (${status}): ${err}")
endif()

find_program(DESKTOP_VALIDATE desktop-file-validate)
if(DESKTOP_VALIDATE)
  execute_process(COMMAND "${DESKTOP_VALIDATE}" "${PREFIX}/share/applications/io.kolo.Kolo.desktop"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net
                          "${PREFIX}/share/metainfo/io.kolo.Kolo.metainfo.xml"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${out}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
