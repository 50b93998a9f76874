# SPDX-License-Identifier: MIT
# The shared resolution cases: tests/cases.json is the table people edit; the
# build writes it out as a TSV that every face's tests read in a few lines,
# with no JSON and no escapes: one case a line, five fields split by tabs,
#
#   reference  base  answer  status  own
#
# the three texts as their bytes in lower-case hex (an empty text, an empty
# field), the status Ok, NoScheme or NoHost, and own 1 where the reference
# names its own scheme, else 0.

# absolute_url_cases(<json> <tsv>): writes <tsv> from <json>, again whenever
# <json> changes (the build configures again), its time stamp kept otherwise.
# Where tests run with no build (Debian's installed-package tests), the same
# as a script:
#   cmake -DJSON=tests/cases.json -DTSV=cases.tsv -P cmake/AbsoluteUrlCases.cmake
function(absolute_url_cases json tsv)
    if(NOT CMAKE_SCRIPT_MODE_FILE)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${json}")
    endif()
    file(READ "${json}" text)
    string(JSON groups LENGTH "${text}" groups)
    math(EXPR last_group "${groups} - 1")
    set(lines "")
    foreach(g RANGE ${last_group})
        string(JSON count LENGTH "${text}" groups ${g} cases)
        math(EXPR last "${count} - 1")
        foreach(c RANGE ${last})
            string(JSON width LENGTH "${text}" groups ${g} cases ${c})
            foreach(f RANGE 0 3)
                string(JSON field${f} GET "${text}" groups ${g} cases ${c} ${f})
            endforeach()
            set(own 0)
            if(width EQUAL 5)
                string(JSON flag GET "${text}" groups ${g} cases ${c} 4)
                if(flag STREQUAL "ownScheme")
                    set(own 1)
                endif()
            endif()
            if(NOT field3 MATCHES "^(Ok|NoScheme|NoHost)$" OR (width EQUAL 5 AND own EQUAL 0)
                    OR width LESS 4 OR width GREATER 5)
                message(FATAL_ERROR "${json}: group ${g}, case ${c}: not [reference, base, answer, "
                    "Ok|NoScheme|NoHost] with \"ownScheme\" after it or nothing")
            endif()
            foreach(f 0 1 2)
                _absolute_url_case_hex("${field${f}}" hex)
                string(APPEND lines "${hex}\t")
            endforeach()
            string(APPEND lines "${field3}\t${own}\n")
        endforeach()
    endforeach()
    file(WRITE "${tsv}.new" "${lines}")
    configure_file("${tsv}.new" "${tsv}" COPYONLY)
endfunction()

# A text of the table as hex: \xHH is the byte HH, \\ a backslash, and every
# other character, which must be ASCII, its own byte.
function(_absolute_url_case_hex text out)
    set(hex "")
    while(NOT text STREQUAL "")
        if(text MATCHES "^\\\\x([0-9A-Fa-f][0-9A-Fa-f])")
            string(TOLOWER "${CMAKE_MATCH_1}" run)
            set(length 4)
        elseif(text MATCHES "^\\\\\\\\")
            set(run 5c)
            set(length 2)
        elseif(text MATCHES "^[^\\\\]+")
            string(LENGTH "${CMAKE_MATCH_0}" length)
            string(HEX "${CMAKE_MATCH_0}" run)
            if(NOT run MATCHES "^([0-7][0-9a-f])+$")
                message(FATAL_ERROR "${json}: a character beyond ASCII in \"${text}\": write its bytes as \\\\xHH")
            endif()
        else()
            message(FATAL_ERROR "${json}: a backslash stands before neither xHH nor a backslash in \"${text}\"")
        endif()
        string(APPEND hex "${run}")
        string(SUBSTRING "${text}" ${length} -1 text)
    endwhile()
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# absolute_url_case_table(<tsv> <output>): the cases of <tsv> as rows of the
# C++ tests' table, {"url", "base", "expected", Status::..., kOwnScheme}, every
# byte a \x escape (the table holds C strings: no NUL).
function(absolute_url_case_table tsv output)
    file(READ "${tsv}" text)
    string(REGEX REPLACE "\n$" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(rows "")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^([0-9a-f]*)\t([0-9a-f]*)\t([0-9a-f]*)\t(Ok|NoScheme|NoHost)\t([01])$")
            message(FATAL_ERROR "${tsv}: not a case: ${line}")
        endif()
        set(texts "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" "${CMAKE_MATCH_3}")
        set(fields "")
        set(tail "Status::${CMAKE_MATCH_4}")
        if(CMAKE_MATCH_5)
            string(APPEND tail ", kOwnScheme")
        endif()
        foreach(hex IN LISTS texts)
            string(LENGTH "${hex}" digits)
            math(EXPR odd "${digits} % 2")
            string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" literal "${hex}")
            if(odd OR literal MATCHES "\\\\x00")
                message(FATAL_ERROR "${tsv}: not a text of bytes (the C++ table holds C strings, "
                    "without NUL): ${line}")
            endif()
            string(APPEND fields "\"${literal}\", ")
        endforeach()
        string(APPEND rows "    {${fields}${tail}},\n")
    endforeach()
    file(WRITE "${output}.new" "${rows}")
    configure_file("${output}.new" "${output}" COPYONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    absolute_url_cases("${JSON}" "${TSV}")
endif()
