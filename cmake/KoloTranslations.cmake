# The game's words in other languages. po/<language>.po holds each language's
# translations (scripts/update-po.sh gathers the texts from the code into po/kolo.pot
# and merges them in); msgfmt compiles each into <language>/LC_MESSAGES/kolo.mo:
#   - in the build tree at the place the programs in app/ find them by the way an
#     installed program takes (build/share/locale with the default layout);
#   - installed under CMAKE_INSTALL_LOCALEDIR (share/locale).
# KOLO_LANGUAGES lists the languages, KOLO_LOCALE_BUILD_DIR the folder in the build tree.
find_program(MSGFMT msgfmt)
if(NOT MSGFMT)
  message(FATAL_ERROR "msgfmt not found: the translations are compiled with it "
                      "(Debian: apt-get install gettext)")
endif()

cmake_path(ABSOLUTE_PATH KOLO_LOCALE_FROM_PROGRAM BASE_DIRECTORY "${PROJECT_BINARY_DIR}/app"
           NORMALIZE OUTPUT_VARIABLE KOLO_LOCALE_BUILD_DIR)
cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${KOLO_LOCALE_BUILD_DIR}" NORMALIZE inside)
if(NOT inside)
  message(WARNING "The translations' folder ${CMAKE_INSTALL_LOCALEDIR} lies outside the build "
                  "tree as seen from ${CMAKE_INSTALL_BINDIR}: programs run from the build tree "
                  "speak English")
  set(KOLO_LOCALE_BUILD_DIR "${PROJECT_BINARY_DIR}/share/locale")
endif()

file(GLOB kolo_po_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/po/*.po")
set(KOLO_LANGUAGES "")
set(kolo_mo_files "")
foreach(po IN LISTS kolo_po_files)
  cmake_path(GET po STEM language)
  set(folder "${KOLO_LOCALE_BUILD_DIR}/${language}/LC_MESSAGES")
  set(mo "${folder}/kolo.mo")
  # --check: the header and the plural forms are as a catalogue needs them.
  add_custom_command(OUTPUT "${mo}"
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
                     COMMAND "${MSGFMT}" --check "--output-file=${mo}" "${po}"
                     DEPENDS "${po}"
                     COMMENT "Compiling the ${language} translations")
  list(APPEND KOLO_LANGUAGES "${language}")
  list(APPEND kolo_mo_files "${mo}")
  install(FILES "${mo}" DESTINATION "${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES")
endforeach()
add_custom_target(kolo_catalogues ALL DEPENDS ${kolo_mo_files})
