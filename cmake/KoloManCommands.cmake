# Writes help2man's include file for kolo-level: a section COMMANDS with each verb's own
# --help, so the man page holds every verb's options as the tool prints them.
#   cmake -DTOOL=<kolo-level> -DOUT=<file.h2m> -P KoloManCommands.cmake
execute_process(COMMAND "${TOOL}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} --help failed")
endif()
# The verbs: the lines under "Commands:", two spaces in.
string(REGEX MATCH "\nCommands:\n(  [^\n]*\n)+" listing "${help}")
string(REGEX MATCHALL "\n  [a-z-]+" verbs "${listing}")
set(text "[COMMANDS]\n")
foreach(verb IN LISTS verbs)
  string(STRIP "${verb}" verb)
  execute_process(COMMAND "${TOOL}" ${verb} --help OUTPUT_VARIABLE page RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} ${verb} --help failed")
  endif()
  # Kept as printed: roff's escape character doubled, no line read as a request.
  string(REPLACE "\\" "\\e" page "${page}")
  string(REPLACE "-" "\\-" page "${page}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" page "${page}")
  string(APPEND text ".SS \"kolo-level ${verb}\"\n.nf\n${page}.fi\n")
endforeach()
file(WRITE "${OUT}" "${text}")
