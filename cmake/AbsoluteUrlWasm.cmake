# SPDX-License-Identifier: MIT
# The WebAssembly module of the npm package: the plan forms from what a base
# lends and the message of src/resolve.cpp, unchanged, with the C library's
# malloc and free for the JavaScript layer's buffers. A reactor: no main, no
# imports. Then the package itself, assembled in the build tree (npm/), where
# `npm pack` makes its tarball.
include(CheckSymbolExists)

# The C library's search functions that the core uses where they exist.
set(CMAKE_REQUIRED_DEFINITIONS -D_GNU_SOURCE)
check_symbol_exists(memrchr "string.h" ABSOLUTE_URL_HAVE_MEMRCHR)
check_symbol_exists(strchrnul "string.h" ABSOLUTE_URL_HAVE_STRCHRNUL)

# The plan forms from what a base lends and the message, which the JavaScript
# layer uses; the allocating, buffer and prepared forms stay out (the plan
# forms give the same answers, and a Base of the layer keeps its text and
# what it lends in JavaScript), so that the module stays under 16 KB. The
# layout functions (js/wasm/layout.c) tell the layer the size of what a base
# lends, the statuses and the message's bounds, so that it writes none of
# them down itself; js/wasm/plan.c shapes a plan form to the layer's
# crossings (a reference's head as three words, the plan in the answer).
set(exports
    malloc free
    absoluteURLVersion absoluteURLMessage absoluteURLServes
    absoluteURLPrepareLends absoluteURLPlanLent absoluteURLPlanLentMany absoluteURLPlanLentHead
    absoluteURLLendsSize absoluteURLStatusOk absoluteURLStatusNoScheme absoluteURLStatusNoHost
    absoluteURLStatusUnsettled absoluteURLMessageShown absoluteURLMessageSize)
list(TRANSFORM exports PREPEND "LINKER:--export=" OUTPUT_VARIABLE export_options)

# How the core is compiled for the module, in one place: the kernels' test
# (tests/wasm) is compiled the same way, so that it holds the forms the module
# ships to their twins.
add_library(absolute_url_wasm_core INTERFACE)
target_include_directories(absolute_url_wasm_core INTERFACE
    "${PROJECT_SOURCE_DIR}/include" "${PROJECT_SOURCE_DIR}/src")
target_compile_definitions(absolute_url_wasm_core INTERFACE _GNU_SOURCE ABSOLUTE_URL_COMPACT=1
    ABSOLUTE_URL_HAVE_MEMRCHR=$<BOOL:${ABSOLUTE_URL_HAVE_MEMRCHR}>
    ABSOLUTE_URL_HAVE_STRCHRNUL=$<BOOL:${ABSOLUTE_URL_HAVE_STRCHRNUL}>)
target_compile_options(absolute_url_wasm_core INTERFACE -Oz -fno-exceptions -fno-rtti
    -Wall -Wextra -Wpedantic -Wconversion -Wshadow $<$<BOOL:${ABSOLUTE_URL_WERROR}>:-Werror>)

add_executable(absolute_url_wasm src/resolve.cpp js/wasm/layout.c js/wasm/plan.c)
set_target_properties(absolute_url_wasm PROPERTIES OUTPUT_NAME absolute_url SUFFIX ".wasm")
target_link_libraries(absolute_url_wasm PRIVATE absolute_url_wasm_core)
target_compile_options(absolute_url_wasm PRIVATE -flto)
target_link_options(absolute_url_wasm PRIVATE -flto)
target_link_options(absolute_url_wasm PRIVATE -mexec-model=reactor -Wl,--strip-all
    -Wl,--gc-sections ${export_options})

# The package: its sources from js/, the module beside them, the version
# checked against the project's (AbsoluteUrlVersion), the licence.
set(package "${CMAKE_BINARY_DIR}/npm")
file(GLOB package_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/js/src/*.mjs"
    "${PROJECT_SOURCE_DIR}/js/src/*.cjs" "${PROJECT_SOURCE_DIR}/js/src/*.d.ts")
add_custom_command(OUTPUT "${package}/package.json"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${package}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${package}"
    COMMAND ${CMAKE_COMMAND} -E copy ${package_sources} "${PROJECT_SOURCE_DIR}/js/package.json"
        "${PROJECT_SOURCE_DIR}/js/README.md" "${PROJECT_SOURCE_DIR}/LICENSE"
        "$<TARGET_FILE:absolute_url_wasm>" "${package}/"
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/js/src/api.mjs -DOUT=${package}/api.cjs
        -P ${PROJECT_SOURCE_DIR}/cmake/npm-commonjs.cmake
    DEPENDS absolute_url_wasm ${package_sources} "${PROJECT_SOURCE_DIR}/js/package.json"
        "${PROJECT_SOURCE_DIR}/cmake/npm-commonjs.cmake"
        "${PROJECT_SOURCE_DIR}/js/README.md"
    COMMENT "Assembling the npm package in ${package}"
    VERBATIM)
add_custom_target(absolute_url_npm ALL DEPENDS "${package}/package.json")

# The package's tests, with node's own runner: the case table and the fuzz
# corpus against the native tool (ABSOLUTE_URL_NATIVE_TOOL, a native build's
# tool/absolute-url), errors, bytes and strings; npm pack and an offline
# install; the declarations under tsc; the ES module in headless Chromium.
# Where a tool is missing a test says so and is skipped; with
# ABSOLUTE_URL_JS_STRICT (CI) a skip fails.
option(ABSOLUTE_URL_JS_TESTS "Test the npm package (nodejs npm node-typescript chromium) and its module's kernels (googletest)" ON)
option(ABSOLUTE_URL_JS_STRICT "Fail the npm package's test when any part of it is skipped" OFF)
set(ABSOLUTE_URL_NATIVE_TOOL "" CACHE FILEPATH "A native absolute-url, for the fuzz corpus test")
if(ABSOLUTE_URL_NATIVE_TOOL AND NOT EXISTS "${ABSOLUTE_URL_NATIVE_TOOL}")
    message(FATAL_ERROR "ABSOLUTE_URL_NATIVE_TOOL: there is no ${ABSOLUTE_URL_NATIVE_TOOL}; build the "
        "native tool first (cmake -S . -B build -DBUILD_TESTING=OFF && cmake --build build --target "
        "absolute_url_cli makes build/tool/absolute-url) or leave the option empty (the fuzz-corpus "
        "test is then skipped)")
endif()
if(ABSOLUTE_URL_JS_TESTS)
    find_program(ABSOLUTE_URL_NODE node)
    if(NOT ABSOLUTE_URL_NODE)
        message(FATAL_ERROR "The npm package's test needs node (package nodejs), "
            "or configure with -DABSOLUTE_URL_JS_TESTS=OFF")
    endif()
    enable_testing()
    add_test(NAME absolute_url_js
        COMMAND ${ABSOLUTE_URL_NODE} --test --test-reporter=tap "${PROJECT_SOURCE_DIR}/js/test/")
    set_tests_properties(absolute_url_js PROPERTIES TIMEOUT 300
        ENVIRONMENT "ABSOLUTE_URL_PACKAGE=${package};ABSOLUTE_URL_NATIVE_TOOL=${ABSOLUTE_URL_NATIVE_TOOL};ABSOLUTE_URL_CMAKE=${CMAKE_COMMAND};ABSOLUTE_URL_CASES=${ABSOLUTE_URL_CASES}")
    if(ABSOLUTE_URL_JS_STRICT)
        set_tests_properties(absolute_url_js PROPERTIES FAIL_REGULAR_EXPRESSION "# skipped [1-9]")
    endif()
    # The core's scans and copies as the module has them, against their twins.
    add_subdirectory(tests/wasm)
endif()
