# Gathers the texts the game shows from its code into a template of messages (.pot),
# the one way the catalogues learn of them (scripts/update-po.sh and the completeness
# test both run it):
#   cmake -DSOURCE=<repository> -DOUT=<file.pot> [-DVERSION=x.y.z] -P cmake/KoloMessages.cmake
# The texts are the arguments of Tr, TrIn (a context first), TrPlural (one, many),
# TrLater and TrLaterIn (i18n/translations.hpp) in src/ and app/, and of pageWord in the
# browser's page (web/index.html, its own words); a comment starting "TRANSLATORS:" just
# before one goes with it to the translators.
if(NOT SOURCE OR NOT OUT)
  message(FATAL_ERROR "usage: cmake -DSOURCE=<repository> -DOUT=<file.pot> -P KoloMessages.cmake")
endif()
cmake_path(ABSOLUTE_PATH SOURCE NORMALIZE)
cmake_path(ABSOLUTE_PATH OUT NORMALIZE)
find_program(XGETTEXT xgettext)
if(NOT XGETTEXT)
  message(FATAL_ERROR "xgettext not found (Debian: apt-get install gettext)")
endif()
if(NOT VERSION)
  file(STRINGS "${SOURCE}/CMakeLists.txt" project_line REGEX "^project\\(kolo VERSION ")
  string(REGEX REPLACE ".*VERSION ([0-9.]+).*" "\\1" VERSION "${project_line}")
endif()
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/src/*.cpp" "${SOURCE}/src/*.hpp"
     "${SOURCE}/app/*.cpp" "${SOURCE}/app/*.hpp")
# Only the files that mark a text (a file of rules alone may hold C++ xgettext does not
# read, such as digit separators).
set(marking "")
foreach(file IN LISTS files)
  file(STRINGS "${SOURCE}/${file}" marks REGEX "Tr(Later|LaterIn|In|Plural)?\\(" LIMIT_COUNT 1)
  if(marks)
    list(APPEND marking "${file}")
  endif()
endforeach()
set(files ${marking})
list(SORT files)
execute_process(
  COMMAND "${XGETTEXT}" --language=C++ --from-code=UTF-8 --keyword= --keyword=Tr
          --keyword=TrIn:1c,2 --keyword=TrPlural:1,2 --keyword=TrLater --keyword=TrLaterIn:1c,2
          --add-comments=TRANSLATORS: --sort-by-file --package-name=Kolo
          --package-version=${VERSION} "--copyright-holder=The Kolo developers"
          "--output=${OUT}" ${files}
  WORKING_DIRECTORY "${SOURCE}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "xgettext failed")
endif()
execute_process(
  COMMAND "${XGETTEXT}" --language=JavaScript --from-code=UTF-8 --keyword= --keyword=pageWord
          --add-comments=TRANSLATORS: --join-existing --sort-by-file "--output=${OUT}"
          web/index.html
  WORKING_DIRECTORY "${SOURCE}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "xgettext failed on web/index.html")
endif()
