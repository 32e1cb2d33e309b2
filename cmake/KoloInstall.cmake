# cmake --install: the programs in bin/ (CMAKE_INSTALL_BINDIR), the assets in share/kolo/
# (KOLO_INSTALL_DATADIR; the programs find them from their own folder, so any prefix
# works: cmake/KoloInstallDirs.cmake), the desktop entry, the AppStream metainfo, the
# hicolor icons drawn from the game's own ball, the man pages and the licence and README.

foreach(program kolo kolo-sim kolo-level)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${KOLO_INSTALL_DATADIR}"
        PATTERN "README.md" EXCLUDE)
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/README.md"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${PROJECT_SOURCE_DIR}/dist/io.kolo.Kolo.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/dist/io.kolo.Kolo.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

if(KOLO_BUILD_ENGINE)
  set(KOLO_ICON_SIZES 16 32 48 64 128 256)
  set(icon_folder "${PROJECT_BINARY_DIR}/icons")
  set(icon_files "")
  foreach(size IN LISTS KOLO_ICON_SIZES)
    list(APPEND icon_files "${icon_folder}/${size}x${size}/apps/io.kolo.Kolo.png")
  endforeach()
  add_executable(make_icons "${PROJECT_SOURCE_DIR}/tools/icons/make_icons.cpp")
  # The engine for its PNG encoder and the store for the checked writer of outputs.
  target_link_libraries(make_icons PRIVATE kolo_engine)
  kolo_warnings(make_icons)
  set(ball "${PROJECT_SOURCE_DIR}/assets/Sprites/Views/ball_large.png")
  add_custom_command(OUTPUT ${icon_files}
                     COMMAND make_icons "${ball}" "${icon_folder}" io.kolo.Kolo ${KOLO_ICON_SIZES}
                     DEPENDS make_icons "${ball}"
                     COMMENT "Drawing the desktop icons from the ball sprite")
  add_custom_target(kolo_icons ALL DEPENDS ${icon_files})
  install(DIRECTORY "${icon_folder}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
endif()

# Man pages, made from each program's own --help and --version by Debian's help2man, so
# they never drift from the programs: kolo in section 6 (games), the tools in section 1.
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
  set(man_folder "${PROJECT_BINARY_DIR}/man")
  set(man_pages "")
  foreach(entry "kolo|6|side-scrolling ball game with the look of an old handset"
                "kolo-sim|1|run the rules of one Kolo level headless"
                "kolo-level|1|check, solve, prove, draw and trade Kolo levels")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 program)
    list(GET entry 1 section)
    list(GET entry 2 summary)
    if(NOT TARGET ${program})
      continue()
    endif()
    set(page "${man_folder}/${program}.${section}")
    set(include "")
    set(include_step "")
    if(program STREQUAL "kolo-level")
      # Each verb's own help, as a section of its own.
      set(commands "${man_folder}/kolo-level-commands.h2m")
      set(include "--include=${commands}")
      set(include_step COMMAND ${CMAKE_COMMAND} "-DTOOL=$<TARGET_FILE:kolo-level>"
                       "-DOUT=${commands}" -P "${PROJECT_SOURCE_DIR}/cmake/KoloManCommands.cmake")
    endif()
    add_custom_command(OUTPUT "${page}"
                       COMMAND ${CMAKE_COMMAND} -E make_directory "${man_folder}"
                       ${include_step}
                       # In the C locale: the man pages stay English, whatever the
                       # language of the one who builds them.
                       COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C LANGUAGE=
                               "${HELP2MAN}" --no-info --section=${section} "--name=${summary}"
                               ${include} "--output=${page}" "$<TARGET_FILE:${program}>"
                       DEPENDS ${program} "${PROJECT_SOURCE_DIR}/cmake/KoloManCommands.cmake"
                       COMMENT "Writing the man page ${program}(${section})")
    list(APPEND man_pages "${page}")
    install(FILES "${page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
  endforeach()
  add_custom_target(kolo_man_pages ALL DEPENDS ${man_pages})
  set(KOLO_MAN_PAGES ON)
else()
  message(STATUS "help2man not found: no man pages (Debian: apt-get install help2man)")
  set(KOLO_MAN_PAGES OFF)
endif()
