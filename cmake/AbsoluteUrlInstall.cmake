# SPDX-License-Identifier: MIT
# Installs the public header, the library, a CMake package
# (find_package(absolute_url CONFIG) gives absolute_url::absolute_url) and a
# pkg-config file.
include(CMakePackageConfigHelpers)

set(ABSOLUTE_URL_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/absolute_url")

install(TARGETS absolute_url EXPORT absolute_url_targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES include/absolute_url.h include/absolute_url.hpp include/absolute_url_version.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(EXPORT absolute_url_targets
    NAMESPACE absolute_url::
    FILE absolute_url-targets.cmake
    DESTINATION ${ABSOLUTE_URL_CMAKE_DIR})

configure_package_config_file(cmake/absolute_url-config.cmake.in
    "${CMAKE_CURRENT_BINARY_DIR}/absolute_url-config.cmake"
    INSTALL_DESTINATION ${ABSOLUTE_URL_CMAKE_DIR})
write_basic_package_version_file("${CMAKE_CURRENT_BINARY_DIR}/absolute_url-config-version.cmake"
    COMPATIBILITY SameMajorVersion)
install(FILES
    "${CMAKE_CURRENT_BINARY_DIR}/absolute_url-config.cmake"
    "${CMAKE_CURRENT_BINARY_DIR}/absolute_url-config-version.cmake"
    DESTINATION ${ABSOLUTE_URL_CMAKE_DIR})

# The library calls the C runtime alone, so a C program links it as it is.
set(ABSOLUTE_URL_PC_CFLAGS "")
if(BUILD_SHARED_LIBS)
    set(ABSOLUTE_URL_PC_CFLAGS "-DABSOLUTE_URL_SHARED")
endif()
# The prefix is found from where the file lies, so that an install under any
# --prefix is right.
file(RELATIVE_PATH ABSOLUTE_URL_PC_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
configure_file(cmake/absolute_url.pc.in "${CMAKE_CURRENT_BINARY_DIR}/absolute_url.pc" @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/absolute_url.pc"
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The tool and the manual pages.
if(ABSOLUTE_URL_TOOL)
    install(TARGETS absolute_url_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES man/man1/absolute-url.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
file(GLOB ABSOLUTE_URL_MAN3 "${PROJECT_SOURCE_DIR}/man/man3/*.3")
install(FILES ${ABSOLUTE_URL_MAN3} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)

# The LuaJIT module: one Lua file over the shared library, where LuaJIT and
# nginx's Lua module look for modules.
option(ABSOLUTE_URL_LUA "Install the LuaJIT module absolute_url.lua (share/lua/5.1)" ON)
if(ABSOLUTE_URL_LUA)
    install(FILES lua/absolute_url.lua DESTINATION ${CMAKE_INSTALL_DATADIR}/lua/5.1)
endif()
