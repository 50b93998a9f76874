# SPDX-License-Identifier: MIT
# WebAssembly (wasm32-wasi) with clang, lld and Debian's wasi-libc,
# libclang-rt-14-dev-wasm32 and libc++-14-dev-wasm32 (whose headers the core
# includes): the library's status forms as one reactor module, with no
# imports, for the npm package in js/.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(ABSOLUTE_URL_WASM ON)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_EXECUTABLE_SUFFIX ".wasm")
# The compiler checks make objects only: a reactor has no main to link.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
