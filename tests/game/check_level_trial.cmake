# Plays a shipped level in the game itself, headless through `kolo --level`, with its
# solution turned into key presses by tools/keys_from_script.py: the run must end passed,
# with every ring and no death. Where kolo-sim replays the rules alone, this holds the
# game's own frames and steps to the same script.
execute_process(COMMAND ${PYTHON} ${TOOL} ${INPUTS} OUTPUT_FILE ${KEYS}
                ERROR_VARIABLE frames RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "keys_from_script.py failed: ${frames}")
endif()
string(REGEX MATCH "[0-9]+" frames "${frames}")
execute_process(COMMAND ${KOLO} --headless --no-ads --no-analytics --frames ${frames}
                        --keys ${KEYS} --level ${LEVEL}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "kolo exited with ${code}: ${err}")
endif()
file(READ ${LEVEL} level_text)
string(JSON total GET "${level_text}" value mTotalNumRings)
if(NOT out MATCHES ": passed after [0-9]+ steps \\([0-9.]+ s\\): ${total} of ${total} rings, 0 deaths,")
  message(FATAL_ERROR "the game does not pass ${LEVEL} with its solution:\n${out}")
endif()
