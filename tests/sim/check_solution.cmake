# Plays a shipped level with its solution script through kolo-sim: the level must be
# passed ("over":true on the last line) and never lost on the way.
execute_process(COMMAND ${SIM} --level ${LEVEL} --inputs ${INPUTS}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "kolo-sim exited with ${code}: ${err}")
endif()
if(out MATCHES "\"over\":false")
  message(FATAL_ERROR "the solution of ${LEVEL} loses the level")
endif()
string(REGEX MATCH "[^\n]+\n$" final "${out}")
if(NOT final MATCHES "\"over\":true")
  message(FATAL_ERROR "the solution of ${LEVEL} does not pass it; last line:\n${final}")
endif()
