#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages that a task of this project needs, and only
# those that are missing, without their recommendations; run as root, or as a
# user with sudo. Each building mode has a -test (or -check) mode beside it
# that adds what its tests need, so that a build alone pulls in no test tools.
#
#   scripts/install-deps.sh selftest       build the library and the self-test
#   scripts/install-deps.sh install        ... and use it installed (pkg-config, man)
#   scripts/install-deps.sh test           ... and run the whole native test suite
#   scripts/install-deps.sh python         build and install the Python package
#   scripts/install-deps.sh windows64      cross-build for 64-bit Windows, tests under Wine
#   scripts/install-deps.sh windows        ... and for 32-bit Windows (the i386 architecture)
#   scripts/install-deps.sh wasm           build the WebAssembly module and pack the npm package
#   scripts/install-deps.sh wasm-test      ... and run the npm package's tests
#   scripts/install-deps.sh debian         build the Debian packages
#   scripts/install-deps.sh debian-check   ... lintian, and the installed packages' tests
#   scripts/install-deps.sh bench          the benchmark, its peers and its chart
#   scripts/install-deps.sh real-links     HTML documentation whose links bench/doc_links.py collects
#   scripts/install-deps.sh dask           the Python package on a local Dask cluster
#   scripts/install-deps.sh clang          clang's sanitizers and libFuzzer
#   scripts/install-deps.sh valgrind       the self-test under valgrind
#   scripts/install-deps.sh subproject     the FetchContent check (git)
#   scripts/install-deps.sh coverage       line coverage (gcovr)
#   scripts/install-deps.sh lint           the static analysers and linters
#   scripts/install-deps.sh go             the Go module, built against an install of the library
#   scripts/install-deps.sh java           the jar over JNI, its tests (with the native suite's), benchmark
#                                          and Maven install (Debian's Maven and plugins, offline)
#   scripts/install-deps.sh sqlite         the SQLite extension and its tests (with the native suite's)
#   scripts/install-deps.sh postgresql     the PostgreSQL extension, its tests in a throw-away cluster
#                                          (with the native suite's) and its benchmark
#   scripts/install-deps.sh rust           the Rust crate, its tests and benchmark: Debian's toolchain
#                                          and packaged crates, offline
#   scripts/install-deps.sh lua            the LuaJIT module, its tests (in nginx's Lua module too) and
#                                          its benchmark against LuaSocket
#   scripts/install-deps.sh r              the R package, its tests (testthat) and benchmark (xml2)
#   scripts/install-deps.sh ci             everything .ci/run uses
#
# Several modes may be given at once: `install-deps.sh test dask`.
set -euo pipefail

modes="selftest|install|test|python|windows64|windows|wasm|wasm-test|debian|debian-check|bench|real-links|dask|clang|valgrind|subproject|coverage|lint|go|java|sqlite|postgresql|rust|lua|r|ci"
usage() {
    echo "usage: $0 MODE... (MODE: ${modes//|/, })" >&2
    exit 2
}
[[ $# -ge 1 ]] || usage

selftest=(build-essential cmake)
install=("${selftest[@]}" pkg-config man-db)
python=(g++ python3-dev python3-setuptools python3-wheel python3-venv python3-build)
tests=("${selftest[@]}" "${python[@]}" pkg-config libgtest-dev locales python3 groff-base git
    python3-pytest python3-build mypy)
# A cross build needs the MinGW compiler, GoogleTest's sources and make; its
# tests need Wine, the locales Wine takes its code pages from, and Python for
# the tool's test.
windows64=(cmake make locales python3 googletest g++-mingw-w64-x86-64-posix wine wine64)
windows=("${windows64[@]}" g++-mingw-w64-i686 wine32:i386)
# Configure looks for node, which runs the package's tests, and GoogleTest's
# sources, which the kernels' test is built against; npm packs the package.
wasm=(cmake make clang lld wasi-libc libclang-rt-14-dev-wasm32 libc++-14-dev-wasm32 nodejs npm
    googletest)
wasm_test=("${wasm[@]}" node-typescript chromium)
debian=(build-essential cmake debhelper dh-python python3-all-dev python3-setuptools
    libsqlite3-dev postgresql-server-dev-15)
# debian/tests build the examples through pkg-config and read the manual pages,
# and load the SQLite extension, test the PostgreSQL one in a cluster and
# require the LuaJIT module.
debian_check=("${debian[@]}" lintian pkg-config man-db sqlite3 postgresql-15 postgresql-common
    luajit2)
bench=(build-essential cmake libbenchmark-dev liburiparser-dev libcurl4-openssl-dev
    libboost-url1.81-dev valgrind bc python3-matplotlib)
# Large HTML manuals, for the real-link set (bench/README.md); no CI leg uses them.
real_links=(python3.11-doc postgresql-doc-15 cmake-doc)
dask=("${python[@]}" python3-dask python3-distributed)
clang=(cmake make clang libclang-rt-14-dev)
valgrind=("${selftest[@]}" valgrind)
subproject=("${selftest[@]}" git)
coverage=("${tests[@]}" gcovr)
lint=(git shellcheck pyflakes3 codespell clang-format cppcheck clang-tidy)
# clang checks the Go package's own C for undefined behaviour.
go=(build-essential cmake pkg-config golang-go clang)
# The jar's tests run in a build with the native suite, which they compare with;
# Maven installs the jar and builds a project on it with Debian's plugins alone.
java=("${tests[@]}" openjdk-17-jdk-headless junit5 maven libmaven-install-plugin-java
    libmaven-resources-plugin-java libmaven-compiler-plugin-java libexec-maven-plugin-java)
sqlite=("${tests[@]}" libsqlite3-dev sqlite3)
postgresql=("${tests[@]}" postgresql-15 postgresql-server-dev-15 postgresql-common
    postgresql-plpython3-15)
# The crate compiles the library's sources itself (g++ of build-essential).
rust=(build-essential rustc cargo rust-clippy rustfmt librust-cc-dev
    librust-url-dev librust-criterion-dev)
# The module is plain Lua over LuaJIT's FFI; its tests build the shared library
# and the tool, and run nginx with its Lua module, queried with curl.
lua=(build-essential cmake luajit2 lua-socket nginx-light libnginx-mod-http-lua curl)
# The R package compiles the library's sources itself; its tests compare it with
# the native tool (cmake), which writes the case table that they read.
r=(build-essential cmake r-base-dev r-cran-testthat r-cran-xml2)
ci=("${tests[@]}" "${windows[@]}" "${wasm_test[@]}" "${debian_check[@]}" "${bench[@]}"
    "${dask[@]}" "${clang[@]}" "${valgrind[@]}" "${subproject[@]}" "${coverage[@]}" "${lint[@]}" "${go[@]}"
    "${java[@]}" "${sqlite[@]}" "${postgresql[@]}" "${rust[@]}" "${lua[@]}" "${r[@]}")

packages=()
for mode in "$@"; do
    case $mode in
    selftest) packages+=("${selftest[@]}") ;;
    install) packages+=("${install[@]}") ;;
    test) packages+=("${tests[@]}") ;;
    python) packages+=("${python[@]}") ;;
    windows64) packages+=("${windows64[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    wasm) packages+=("${wasm[@]}") ;;
    wasm-test) packages+=("${wasm_test[@]}") ;;
    debian) packages+=("${debian[@]}") ;;
    debian-check) packages+=("${debian_check[@]}") ;;
    bench) packages+=("${bench[@]}") ;;
    real-links) packages+=("${real_links[@]}") ;;
    dask) packages+=("${dask[@]}") ;;
    clang) packages+=("${clang[@]}") ;;
    valgrind) packages+=("${valgrind[@]}") ;;
    subproject) packages+=("${subproject[@]}") ;;
    coverage) packages+=("${coverage[@]}") ;;
    lint) packages+=("${lint[@]}") ;;
    go) packages+=("${go[@]}") ;;
    java) packages+=("${java[@]}") ;;
    sqlite) packages+=("${sqlite[@]}") ;;
    postgresql) packages+=("${postgresql[@]}") ;;
    rust) packages+=("${rust[@]}") ;;
    lua) packages+=("${lua[@]}") ;;
    r) packages+=("${r[@]}") ;;
    ci) packages+=("${ci[@]}") ;;
    *) usage ;;
    esac
done
# Print the packages of the modes and stop, when asked (for counting them).
if [[ ${ABSOLUTE_URL_LIST_PACKAGES:-} == 1 ]]; then
    printf '%s\n' "${packages[@]}" | sort -u
    exit 0
fi

# A package is there when dpkg has it; Node.js and npm also when their
# commands are there, from whatever source (Debian's npm would fight them).
installed() {
    case $1 in
    nodejs) command -v node >/dev/null 2>&1 && return 0 ;;
    npm) command -v npm >/dev/null 2>&1 && return 0 ;;
    esac
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
    installed "$package" || missing+=("$package")
done
needs_i386=
if [[ " ${packages[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    needs_i386=1
fi
((${#missing[@]})) || [[ -n $needs_i386 ]] || exit 0

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "$0: installing needs root: run it as root, or install sudo. Missing packages:" >&2
        echo "  ${missing[*]}" >&2
        exit 1
    fi
    as_root=(sudo)
fi

# Wine's 32-bit half comes from the i386 architecture.
if [[ -n $needs_i386 ]]; then
    "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
if ((${#missing[@]})); then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
        "${missing[@]}"
fi
