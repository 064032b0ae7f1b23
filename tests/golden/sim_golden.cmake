# Plays a decade with the headless runner and compares its whole output
# (history and dump) with the committed one: any change to the rules or
# their order shows here, byte for byte, with the first line that differs.
execute_process(
    COMMAND ${SIM} --days 3650 --history --dump -
    OUTPUT_FILE ${OUT}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "kestrova-sim exited with ${status}")
endif()
get_filename_component(work ${OUT} DIRECTORY)
file(ARCHIVE_EXTRACT INPUT ${EXPECTED} DESTINATION ${work})
execute_process(
    COMMAND ${COMPARE} ${work}/decade-expected.txt ${OUT}
    OUTPUT_VARIABLE difference
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "a decade of play changed (output kept in ${OUT}):\n${difference}")
endif()
# Line endings and a missing last newline do not escape: the bytes agree too.
file(SHA256 ${OUT} actual)
file(SHA256 ${work}/decade-expected.txt expected)
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "a decade of play changed in its bytes though not in its lines (output kept in ${OUT})")
endif()
