# SPDX-License-Identifier: MIT
# What every test of the project shares: the locales it switches to, and, in a
# cross build for Windows, the Wine prefix its programs run in.
include(AbsoluteUrlLocales)

# No test may run long: a hang fails in minutes, not after CTest's default
# of 25. The slowest test (the Python package's) takes seconds.
set(ABSOLUTE_URL_TEST_TIMEOUT 180 CACHE STRING "Seconds before a test is stopped as failed")

# Locales that the tests switch to; built into the build tree, found through
# LOCPATH, so that no system-wide change is needed.
absolute_url_add_locales(absolute_url_locales "${CMAKE_BINARY_DIR}/locales"
    "C.UTF-8:C:UTF-8"
    "ja_JP.UTF-8:ja_JP:UTF-8"
    "ja_JP.EUC-JP:ja_JP:EUC-JP"
    "ja_JP.SJIS:ja_JP:SHIFT_JIS"
    "zh_CN.GBK:zh_CN:GBK"
    "ko_KR.EUC-KR:ko_KR:EUC-KR")
set(ABSOLUTE_URL_TEST_ENVIRONMENT "LOCPATH=${CMAKE_BINARY_DIR}/locales"
    "ABSOLUTE_URL_CASES=${ABSOLUTE_URL_CASES}")
# What a test writes in a scratch folder (pytest's, the Dask workers'), and
# pip's cache of the wheels it builds, stay in the build tree too.
set(ABSOLUTE_URL_TEST_TMPDIR "${CMAKE_BINARY_DIR}/test-tmp")
file(MAKE_DIRECTORY "${ABSOLUTE_URL_TEST_TMPDIR}")
list(APPEND ABSOLUTE_URL_TEST_ENVIRONMENT "TMPDIR=${ABSOLUTE_URL_TEST_TMPDIR}"
    "PIP_CACHE_DIR=${CMAKE_BINARY_DIR}/pip-cache")
if(ABSOLUTE_URL_SANITIZE)
    list(APPEND ABSOLUTE_URL_TEST_ENVIRONMENT
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endif()

# Windows programs run under Wine, in a private prefix made once, before any
# test, by a fixture: tests neither race to create it nor see the line that
# Wine writes on standard error when it does.
set(ABSOLUTE_URL_TEST_FIXTURES)
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(FATAL_ERROR "The tests of a cross build run through CMAKE_CROSSCOMPILING_EMULATOR, "
        "which is not set (for Windows: install wine), or configure with -DBUILD_TESTING=OFF")
endif()
if(WIN32 AND CMAKE_CROSSCOMPILING)
    # Wine writes its prefix, and desktop files and menus under HOME and the
    # XDG folders: all of them are kept inside the build tree. Without Mono,
    # Gecko and the menu builder, nothing is fetched or added to a desktop.
    # Console programs need no fonts: a fontconfig setup of none, whose cache
    # lies here, keeps root's Wine from writing the system's font caches.
    # Only wineserver's socket folder, /tmp/.wine-UID, cannot be moved.
    set(wine_home "${CMAKE_BINARY_DIR}/wine-home")
    file(WRITE "${wine_home}/fonts.conf" "<?xml version=\"1.0\"?>\n"
        "<fontconfig><cachedir>${wine_home}/cache/fontconfig</cachedir></fontconfig>\n")
    list(APPEND ABSOLUTE_URL_TEST_ENVIRONMENT
        "WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix" "WINEDEBUG=-all"
        "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"
        "HOME=${wine_home}" "XDG_CONFIG_HOME=${wine_home}/config"
        "XDG_DATA_HOME=${wine_home}/data" "XDG_CACHE_HOME=${wine_home}/cache"
        "FONTCONFIG_FILE=${wine_home}/fonts.conf")
    find_program(ABSOLUTE_URL_WINEBOOT wineboot REQUIRED)
    add_test(NAME wine_prefix
        COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/wine-prefix.sh ${ABSOLUTE_URL_WINEBOOT})
    set_tests_properties(wine_prefix PROPERTIES
        ENVIRONMENT "${ABSOLUTE_URL_TEST_ENVIRONMENT}" FIXTURES_SETUP wine_prefix
        TIMEOUT ${ABSOLUTE_URL_TEST_TIMEOUT})
    set(ABSOLUTE_URL_TEST_FIXTURES wine_prefix)
endif()

# Environment, time limit and fixtures for a test of a program of the target
# platform; `extra` adds to the environment.
function(absolute_url_test_properties test)
    set(environment ${ABSOLUTE_URL_TEST_ENVIRONMENT} ${ARGN})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}"
        TIMEOUT ${ABSOLUTE_URL_TEST_TIMEOUT})
    if(ABSOLUTE_URL_TEST_FIXTURES)
        set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED "${ABSOLUTE_URL_TEST_FIXTURES}")
    endif()
endfunction()

