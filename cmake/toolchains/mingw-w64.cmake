# SPDX-License-Identifier: MIT
# What both Windows toolchains share: MinGW-w64 for ABSOLUTE_URL_MINGW_TRIPLET
# (set by the toolchain file that includes this one); the programs run under
# Wine, so ctest runs them as they are.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model, so that std::thread is there.
set(CMAKE_C_COMPILER ${ABSOLUTE_URL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ABSOLUTE_URL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ABSOLUTE_URL_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ABSOLUTE_URL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each .exe and .dll carries its runtime, so that it runs on its own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

find_program(ABSOLUTE_URL_WINE wine)
if(ABSOLUTE_URL_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${ABSOLUTE_URL_WINE}")
endif()
