# SPDX-License-Identifier: MIT
# The project's version is set once, in project(); every file whose format
# wants it written out is read back here and must agree, so that no copy can
# drift, and this is the list of them: the C header's macros, the manual
# pages' titles, the Debian changelog, the npm package, the Rust crate, the
# LuaJIT module, the R package and the PostgreSQL extension's version and
# script. (The tool, the Python module, absoluteURLVersion(), the Go module
# and the jar's pom take it from the header or from CMake.)

# The first capture of `pattern` in `file`, or empty.
function(absolute_url_version_in out file pattern)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    file(READ "${file}" text)
    string(REGEX MATCH "${pattern}" found "${text}")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

function(absolute_url_expect_version what found)
    if(NOT found STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "${what} says version '${found}', the project ${PROJECT_VERSION}: "
            "bring it into line")
    endif()
endfunction()

set(header "${PROJECT_SOURCE_DIR}/include/absolute_url_version.h")
foreach(part MAJOR MINOR PATCH)
    absolute_url_version_in(${part} "${header}" "#define ABSOLUTE_URL_VERSION_${part} ([0-9]+)")
endforeach()
absolute_url_version_in(text "${header}" "#define ABSOLUTE_URL_VERSION \"([^\"]*)\"")
absolute_url_expect_version("include/absolute_url_version.h, its parts" "${MAJOR}.${MINOR}.${PATCH}")
absolute_url_expect_version("include/absolute_url_version.h" "${text}")

file(GLOB pages "${PROJECT_SOURCE_DIR}/man/man1/*.1" "${PROJECT_SOURCE_DIR}/man/man3/*.3")
foreach(page IN LISTS pages)
    file(READ "${page}" text)
    if(text MATCHES "^(\\.so|[^\n]*\n\\.so) ")
        continue() # a link page has no title of its own
    endif()
    absolute_url_version_in(found "${page}" "\n\\.TH [^\n]*\"absolute_url ([^\"]*)\"")
    absolute_url_expect_version("${page}" "${found}")
endforeach()

if(EXISTS "${PROJECT_SOURCE_DIR}/debian/changelog")
    absolute_url_version_in(found "${PROJECT_SOURCE_DIR}/debian/changelog"
        "^[a-z0-9.+-]+ \\(([^)-]*)(-[^)]*)?\\)")
    absolute_url_expect_version("debian/changelog" "${found}")
endif()
foreach(place IN ITEMS
        "rust/Cargo.toml|\nversion = \"([^\"]*)\""
        "lua/absolute_url.lua|_VERSION = \"([^\"]*)\""
        "r/DESCRIPTION|\nVersion: ([^\n]*)"
        "sql/postgresql/absolute_url.control|default_version = '([^']*)'"
        "sql/postgresql/Makefile|DATA = absolute_url--([0-9.]+)\\.sql")
    string(FIND "${place}" "|" bar)
    string(SUBSTRING "${place}" 0 ${bar} file)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${place}" ${bar} -1 pattern)
    if(EXISTS "${PROJECT_SOURCE_DIR}/${file}")
        absolute_url_version_in(found "${PROJECT_SOURCE_DIR}/${file}" "${pattern}")
        absolute_url_expect_version("${file}" "${found}")
    endif()
endforeach()
if(NOT EXISTS "${PROJECT_SOURCE_DIR}/sql/postgresql/absolute_url--${PROJECT_VERSION}.sql")
    message(FATAL_ERROR "sql/postgresql has no absolute_url--${PROJECT_VERSION}.sql: bring it into line")
endif()
if(EXISTS "${PROJECT_SOURCE_DIR}/js/package.json")
    absolute_url_version_in(found "${PROJECT_SOURCE_DIR}/js/package.json"
        "\"version\": \"([^\"]*)\"")
    absolute_url_expect_version("js/package.json" "${found}")
endif()
