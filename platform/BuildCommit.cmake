# Writes OUTPUT, the header of the commit the build is made from: SOURCE_DIR's git commit, or
# "unknown" when SOURCE_DIR is not the top of a git tree (an unpacked archive, or one inside
# somebody else's repository) or git is missing. The file is rewritten only when its text
# changes, so a build after a new commit recompiles one source file.
#
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -P BuildCommit.cmake
cmake_minimum_required(VERSION 3.25)
set(commit unknown)
find_program(GIT_PROGRAM git)
if(GIT_PROGRAM)
    execute_process(COMMAND ${GIT_PROGRAM} -C ${SOURCE_DIR} rev-parse --show-toplevel
                    OUTPUT_VARIABLE top RESULT_VARIABLE top_rc OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
    file(REAL_PATH "${SOURCE_DIR}" source)
    if(top_rc EQUAL 0 AND NOT top STREQUAL "")
        file(REAL_PATH "${top}" top)
    endif()
    if(top_rc EQUAL 0 AND top STREQUAL source)
        execute_process(COMMAND ${GIT_PROGRAM} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                        OUTPUT_VARIABLE head RESULT_VARIABLE head_rc
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(head_rc EQUAL 0 AND head MATCHES "^[0-9a-f]+$")
            set(commit ${head})
        endif()
    endif()
endif()
file(CONFIGURE OUTPUT ${OUTPUT}
     CONTENT "// Made by platform/BuildCommit.cmake at each build.\n#define RV_BUILD_COMMIT \"@commit@\"\n"
     @ONLY)
