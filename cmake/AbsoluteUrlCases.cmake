# SPDX-License-Identifier: MIT
# absolute_url_case_table(<json> <output>)
# Writes the shared resolution cases of <json> (tests/cases.json) as rows of
# the C++ tests' table: {"url", "base", "expected", Status::..., kOwnScheme},
# one group after another under its title. The texts' spelling (\xHH, \\) is
# already a C literal's; a \x escape is closed off so that a digit after it
# stays a character of its own.
function(absolute_url_case_table json output)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${json}")
    file(READ "${json}" text)
    string(JSON groups LENGTH "${text}" groups)
    math(EXPR last_group "${groups} - 1")
    set(rows "")
    foreach(g RANGE ${last_group})
        string(JSON title GET "${text}" groups ${g} title)
        string(APPEND rows "    // ${title}\n")
        string(JSON count LENGTH "${text}" groups ${g} cases)
        math(EXPR last "${count} - 1")
        foreach(c RANGE ${last})
            # Built as one string: a text may hold a bracket or a semicolon,
            # which a CMake list would not keep.
            set(fields "")
            foreach(f 0 1 2)
                string(JSON value GET "${text}" groups ${g} cases ${c} ${f})
                if(value MATCHES "\\\\x00")
                    message(FATAL_ERROR "${json}: the C++ table holds C strings, without NUL bytes")
                endif()
                string(REPLACE "\"" "\\\"" value "${value}")
                string(REPLACE "??" "?\\?" value "${value}") # no trigraph
                string(REGEX REPLACE "(\\\\x[0-9A-Fa-f][0-9A-Fa-f])" "\\1\"\"" value "${value}")
                if(f GREATER 0)
                    string(APPEND fields ", ")
                endif()
                string(APPEND fields "\"${value}\"")
            endforeach()
            string(JSON status GET "${text}" groups ${g} cases ${c} 3)
            string(JSON width LENGTH "${text}" groups ${g} cases ${c})
            set(own "")
            if(width GREATER 4)
                set(own ", kOwnScheme")
            endif()
            string(APPEND rows "    {${fields}, Status::${status}${own}},\n")
        endforeach()
    endforeach()
    file(WRITE "${output}.new" "${rows}")
    configure_file("${output}.new" "${output}" COPYONLY)
endfunction()
