# The completeness check refuses a catalogue that lags behind the code
# (data/incomplete/de.po), naming each fault: a text missing, one fuzzy, one
# untranslated.
#   cmake -DSOURCE=<repository> -DWORK=<scratch folder> -P check_lagging_catalogue.cmake
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE=${SOURCE}
                        -DPO_DIR=${SOURCE}/tests/i18n/data/incomplete -DWORK=${WORK}
                        -P "${SOURCE}/tests/i18n/check_catalogues.cmake"
                RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT failed)
  message(FATAL_ERROR "the catalogue that lags behind was taken:\n${out}${err}")
endif()
foreach(fault "\"Level {0}\": this message is used but not defined"
              "\"Paused\": this message needs to be reviewed by the translator"
              "\"Good luck\": this message is untranslated")
  string(FIND "${out}${err}" "${fault}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the refusal does not say ${fault}:\n${out}${err}")
  endif()
endforeach()
