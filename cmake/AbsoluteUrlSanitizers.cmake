# SPDX-License-Identifier: MIT
# Sanitizer builds: every target of the project, tests included; the first
# report ends the run, so that a test cannot pass over one.
if(ABSOLUTE_URL_SANITIZE AND ABSOLUTE_URL_SANITIZE_THREAD)
    message(FATAL_ERROR "ABSOLUTE_URL_SANITIZE and ABSOLUTE_URL_SANITIZE_THREAD exclude each other")
endif()
if(ABSOLUTE_URL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(ABSOLUTE_URL_SANITIZE_THREAD)
    # Under g++ the thread sanitizer reports a race inside glibc's iconv,
    # which the message printer reaches; clang's runtime does not.
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "ABSOLUTE_URL_SANITIZE_THREAD needs clang: configure with "
            "CC=clang CXX=clang++ (packages clang libclang-rt-14-dev)")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
