# Runs lupdate over SOURCES into a scratch file and fails on every complaint
# it makes: a text lupdate cannot see or place (a tr() without Q_OBJECT, a
# tr() it cannot read) would never be translated.
if(NOT LUPDATE OR NOT SOURCES OR NOT SCRATCH)
    message(FATAL_ERROR "usage: -DLUPDATE=... -DSOURCES=... -DSCRATCH=... -P lupdate_clean.cmake")
endif()
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${LUPDATE} -no-obsolete -locations none ${SOURCES} -ts ${SCRATCH}/check.ts
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(REMOVE_RECURSE ${SCRATCH})
set(all "${out}${err}")
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${rc}):\n${all}")
endif()
string(REGEX MATCHALL "[^\n]*(lacks Q_OBJECT|Cannot invoke|[Ww]arning|Discarding|unterminated)[^\n]*" complaints "${all}")
if(EXPECT_COMPLAINT)
    # The check of the check: this fixture must be complained of.
    if(NOT complaints)
        message(FATAL_ERROR "lupdate found nothing wrong in ${SOURCES}:\n${all}")
    endif()
    return()
endif()
if(complaints)
    string(REPLACE ";" "\n" listed "${complaints}")
    message(FATAL_ERROR "lupdate complains:\n${listed}")
endif()
message(STATUS "lupdate reads every marked text of ${SOURCES}")
