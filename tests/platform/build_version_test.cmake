# The build's version header in the three trees it may be built from: a git
# checkout names its commit; a tarball, alone or unpacked inside another
# checkout, names none.
#   cmake -DSCRIPT=cmake/build_version.cmake -P build_version_test.cmake
# In the system's temporary folder: the build tree is inside a checkout.
set(WORK "$ENV{TMPDIR}")
if(NOT WORK)
    set(WORK /tmp)
endif()
string(RANDOM LENGTH 12 suffix)
set(WORK "${WORK}/kestrova_build_version_${suffix}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(header_of source out)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${source} -DVERSION=4.5.6
                            -DOUTPUT=${WORK}/version.h -P ${SCRIPT}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "the script failed on ${source}")
    endif()
    file(READ "${WORK}/version.h" text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(git)
    execute_process(COMMAND git ${ARGN} RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(failed)
        message(FATAL_ERROR "git ${ARGN} failed")
    endif()
endfunction()

function(expect text pattern what)
    if(NOT text MATCHES "${pattern}")
        message(FATAL_ERROR "${what}: expected ${pattern} in:\n${text}")
    endif()
endfunction()

# A tarball: no .git anywhere above it (the scratch folder is not in one).
file(MAKE_DIRECTORY "${WORK}/tarball")
header_of("${WORK}/tarball" text)
expect("${text}" "#define KESTROVA_VERSION \"4\\.5\\.6\"" "tarball")
expect("${text}" "#define KESTROVA_COMMIT \"\"" "tarball")

# A checkout: its commit.
set(repo "${WORK}/checkout")
file(MAKE_DIRECTORY "${repo}/unpacked")
file(WRITE "${repo}/README" "a checkout\n")
git(-C ${repo} init -q)
git(-C ${repo} add README)
git(-C ${repo} -c user.name=test -c user.email=test@example.com commit -q -m first)
execute_process(COMMAND git -C ${repo} rev-parse --short=12 HEAD OUTPUT_VARIABLE head
                OUTPUT_STRIP_TRAILING_WHITESPACE)
header_of("${repo}" text)
expect("${text}" "#define KESTROVA_COMMIT \"${head}\"" "checkout")

# A tarball unpacked inside somebody's checkout: not that checkout's commit.
header_of("${repo}/unpacked" text)
expect("${text}" "#define KESTROVA_COMMIT \"\"" "tarball inside a checkout")

file(REMOVE_RECURSE "${WORK}")
