# SPDX-License-Identifier: MIT
# absolute_url_add_locales(<target> <dir> <name:source:charmap>...)
# Compiles each locale with localedef into <dir>/<name>, for tests that run
# with LOCPATH=<dir>. Needs the host's localedef and locale sources (Debian
# package "locales"); a cross build uses the host's too, for its emulator.
function(absolute_url_add_locales target dir)
    find_program(ABSOLUTE_URL_LOCALEDEF localedef)
    # localedef comes with libc; the locale sources and charmaps with "locales".
    find_file(ABSOLUTE_URL_CHARMAP_UTF8 NAMES UTF-8.gz UTF-8 PATHS /usr/share/i18n/charmaps
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    find_file(ABSOLUTE_URL_LOCALE_JA ja_JP PATHS /usr/share/i18n/locales
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT ABSOLUTE_URL_LOCALEDEF OR NOT ABSOLUTE_URL_CHARMAP_UTF8 OR NOT ABSOLUTE_URL_LOCALE_JA)
        message(FATAL_ERROR "The tests compile the locales they switch to, which needs localedef "
            "and the locale sources: install the package locales (scripts/install-deps.sh test), "
            "or configure with -DBUILD_TESTING=OFF")
    endif()
    set(outputs)
    foreach(locale IN LISTS ARGN)
        string(REPLACE ":" ";" parts "${locale}")
        list(GET parts 0 name)
        list(GET parts 1 source)
        list(GET parts 2 charmap)
        # Shift_JIS maps 0x5C and 0x7E away from ASCII; glibc warns, and the
        # warning would fail the build.
        set(quiet)
        if(charmap STREQUAL "SHIFT_JIS")
            set(quiet --no-warnings=ascii)
        endif()
        add_custom_command(
            OUTPUT "${dir}/${name}/LC_CTYPE"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
            COMMAND ${ABSOLUTE_URL_LOCALEDEF} ${quiet} -i ${source} -f ${charmap} "${dir}/${name}"
            COMMENT "Compiling locale ${name}"
            VERBATIM)
        list(APPEND outputs "${dir}/${name}/LC_CTYPE")
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
