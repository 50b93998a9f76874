# Sanitizer builds: every target of the project, tests included; the first
# report ends the run, so that a test cannot pass over one.
if(ABSOLUTE_URL_SANITIZE AND ABSOLUTE_URL_SANITIZE_THREAD)
    message(FATAL_ERROR "ABSOLUTE_URL_SANITIZE and ABSOLUTE_URL_SANITIZE_THREAD exclude each other")
endif()
if(ABSOLUTE_URL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(ABSOLUTE_URL_SANITIZE_THREAD)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
