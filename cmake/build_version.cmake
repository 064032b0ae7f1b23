# Writes the header that tells which build this is: the project's version
# and the git commit of the source tree, or no commit when the tree is not a
# git checkout of its own (a release tarball, even one unpacked inside some
# other checkout). Runs at every build; the header changes only with them.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=... -P build_version.cmake
set(commit "")
find_program(GIT git)
if(GIT)
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --show-toplevel
                    OUTPUT_VARIABLE top RESULT_VARIABLE found
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(found EQUAL 0)
        file(REAL_PATH "${top}" top)
        file(REAL_PATH "${SOURCE_DIR}" source)
        if(top STREQUAL source)
            execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                            OUTPUT_VARIABLE head RESULT_VARIABLE named
                            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            if(named EQUAL 0 AND head MATCHES "^[0-9a-f]+$")
                set(commit "${head}")
            endif()
        endif()
    endif()
endif()
file(WRITE "${OUTPUT}.new"
     "// Written by cmake/build_version.cmake at build time.\n"
     "#pragma once\n"
     "#define KESTROVA_VERSION \"${VERSION}\"\n"
     "// Empty when not built from a git checkout.\n"
     "#define KESTROVA_COMMIT \"${commit}\"\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
