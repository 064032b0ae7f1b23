# Plays a decade with the headless runner and compares its whole output
# (history and dump) with the committed hash: any change to the rules or
# their order shows here, byte for byte.
execute_process(
    COMMAND ${SIM} --days 3650 --history --dump -
    OUTPUT_FILE ${OUT}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "kestrova-sim exited with ${status}")
endif()
file(SHA256 ${OUT} actual)
file(READ ${EXPECTED} expected)
string(STRIP "${expected}" expected)
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "a decade of play changed: sha256 ${actual}, expected ${expected} (output kept in ${OUT})")
endif()
