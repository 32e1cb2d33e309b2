# cmake --install: the programs in bin/, the assets in share/kolo/ (kolo finds them there
# from its own bin/ folder, so any prefix works), the desktop entry, the AppStream
# metainfo and the hicolor icons drawn from the game's own ball.
include(GNUInstallDirs)

foreach(program kolo kolo-sim kolo-level)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/kolo"
        PATTERN "README.md" EXCLUDE)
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
