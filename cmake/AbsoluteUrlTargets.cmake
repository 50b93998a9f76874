# SPDX-License-Identifier: MIT
# The project's targets are made here, so that each is built the same way:
# C++17 comes from CMAKE_CXX_STANDARD, set once at the top, and every target
# builds clean with the same warnings on g++ and clang++.
function(absolute_url_warnings target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
        if(ABSOLUTE_URL_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endif()
endfunction()

# absolute_url_executable(<name> <source>...)
function(absolute_url_executable target)
    add_executable(${target} ${ARGN})
    absolute_url_warnings(${target})
endfunction()

# absolute_url_library(<name> [STATIC|SHARED|OBJECT] <source>...)
function(absolute_url_library target)
    add_library(${target} ${ARGN})
    absolute_url_warnings(${target})
endfunction()

# Nothing in the library throws or asks a type at run time: built without
# them, a C program links it with the C compiler alone at every build type
# (-O0 otherwise keeps unwinding tables that name the C++ runtime).
function(absolute_url_without_cxx_runtime target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
    endif()
endfunction()
