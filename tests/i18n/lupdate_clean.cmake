# Runs lupdate over SOURCES into a scratch file and fails on every complaint
# it makes: a text lupdate cannot see or place (a tr() without Q_OBJECT, a
# tr() it cannot read) would never be translated.
if(NOT LUPDATE OR NOT SOURCES OR NOT SCRATCH)
    message(FATAL_ERROR "usage: -DLUPDATE=... -DSOURCES=... -DSCRATCH=... -P lupdate_clean.cmake")
endif()
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${LUPDATE} -no-obsolete -locations none
                        -tr-function-alias QT_TRANSLATE_NOOP+=KESTROVA_TRANSLATABLE
                        ${SOURCES} -ts ${SCRATCH}/check.ts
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
# The game's translations hold every marked text, each translated.
foreach(ts IN LISTS TS_FILES)
    get_filename_component(name ${ts} NAME)
    file(MAKE_DIRECTORY ${SCRATCH})
    configure_file(${ts} ${SCRATCH}/${name} COPYONLY)
    execute_process(COMMAND ${LUPDATE} -no-obsolete -locations none
                            -tr-function-alias QT_TRANSLATE_NOOP+=KESTROVA_TRANSLATABLE
                            ${SOURCES} -ts ${SCRATCH}/${name}
                    OUTPUT_VARIABLE out ERROR_VARIABLE err)
    file(READ ${SCRATCH}/${name} refreshed)
    file(REMOVE_RECURSE ${SCRATCH})
    string(REGEX MATCH "\\(([0-9]+) new" new_texts "${out}${err}")
    if(new_texts AND NOT CMAKE_MATCH_1 EQUAL 0)
        message(FATAL_ERROR "${name} lacks ${CMAKE_MATCH_1} of the marked texts: "
                            "build the target update_translations and translate them")
    endif()
    string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\"" open "${refreshed}")
    list(LENGTH open open_count)
    if(open_count GREATER 0)
        string(REPLACE ";" "\n" listed "${open}")
        message(FATAL_ERROR "${name}: ${open_count} texts are not translated:\n${listed}")
    endif()
    # A translation marked done but left empty (a plural form among them)
    # shows nothing at all.
    string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation( type=\"[a-z]+\")?>[ \n]*(</translation>|<numerusform></numerusform>|<numerusform>[^<]*</numerusform>[ \n]*<numerusform></numerusform>)|<source>[^<]*</source>[ \n]*<translation/>" empty "${refreshed}")
    list(LENGTH empty empty_count)
    if(empty_count GREATER 0)
        string(REPLACE ";" "\n" listed "${empty}")
        message(FATAL_ERROR "${name}: ${empty_count} translations are empty:\n${listed}")
    endif()
endforeach()
message(STATUS "lupdate reads every marked text of ${SOURCES}")
