# SPDX-License-Identifier: MIT
# Runs PROGRAM (through EMULATOR, '|'-separated, when set) under LC_ALL=LOCALE
# and checks its exit, its standard output against the bytes of
# EXPECTED_STDOUT, and its standard error: empty, or matching every one of
# STDERR_PATTERNS ('|'-separated regular expressions).
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" stderr_patterns "${STDERR_PATTERNS}")
set(ENV{LC_ALL} "${LOCALE}")
set(ENV{LOCPATH} "${LOCPATH}")

# Standard output goes through a pipe (to cat, which keeps its bytes as they
# are; execute_process itself would drop the '\r' of each "\r\n").
execute_process(COMMAND ${emulator} "${PROGRAM}"
    COMMAND cat
    RESULTS_VARIABLE statuses
    OUTPUT_FILE "${WORK_FILE}"
    ERROR_VARIABLE err)
list(GET statuses 0 status)

set(failures)
if(EXPECTED_EXIT STREQUAL "success" AND NOT status STREQUAL "0")
    list(APPEND failures "exit status: expected 0, got '${status}'")
elseif(EXPECTED_EXIT STREQUAL "abnormal" AND status STREQUAL "0")
    list(APPEND failures "exit status: expected an abnormal end, got 0")
endif()

file(READ "${WORK_FILE}" out)
file(READ "${WORK_FILE}" got_hex HEX)
file(READ "${EXPECTED_STDOUT}" expected_hex HEX)
if(NOT got_hex STREQUAL expected_hex)
    list(APPEND failures "standard output differs from ${EXPECTED_STDOUT}\n  expected: ${expected_hex}\n  got:      ${got_hex}\n  text: ${out}")
endif()

if(stderr_patterns)
    foreach(pattern IN LISTS stderr_patterns)
        if(NOT err MATCHES "${pattern}")
            list(APPEND failures "standard error lacks /${pattern}/")
        endif()
    endforeach()
elseif(NOT err STREQUAL "")
    list(APPEND failures "standard error not empty")
endif()

if(failures)
    string(REPLACE ";" "\n" failures "${failures}")
    message(FATAL_ERROR "${PROGRAM} under LC_ALL=${LOCALE}:\n${failures}\nstandard error:\n${err}")
endif()
message(STATUS "${PROGRAM} under LC_ALL=${LOCALE}: as expected")
