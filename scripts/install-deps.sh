#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian (or Ubuntu) packages that a task of this project needs,
# and only those that are missing, without their recommendations; run as
# root, or as a user with sudo.
#
#   scripts/install-deps.sh selftest   build the library and the self-test
#   scripts/install-deps.sh test       ... and run the whole native test suite
#   scripts/install-deps.sh python     build and install the Python package
#   scripts/install-deps.sh windows    ... test suite, cross-built and run for Windows under Wine
#   scripts/install-deps.sh wasm       the WebAssembly build and the npm package
#   scripts/install-deps.sh debian     build, check and install the Debian packages
#   scripts/install-deps.sh bench      the benchmark, its peers and its chart
#   scripts/install-deps.sh dask       the Python package on a local Dask cluster
#   scripts/install-deps.sh ci         everything .ci/run uses
set -euo pipefail

usage() {
    echo "usage: $0 selftest|test|python|windows|wasm|debian|bench|dask|ci" >&2
    exit 2
}
[[ $# -eq 1 ]] || usage

selftest=(build-essential cmake)
python=(g++ python3-dev python3-setuptools python3-wheel python3-venv python3-build)
tests=("${selftest[@]}" "${python[@]}" pkg-config libgtest-dev locales python3 groff-base git
    python3-pytest python3-build mypy)
windows=("${tests[@]}" googletest g++-mingw-w64-i686 g++-mingw-w64-x86-64-posix
    wine wine32:i386 wine64)
wasm=(cmake make clang lld wasi-libc libclang-rt-14-dev-wasm32 libc++-14-dev-wasm32 nodejs npm
    node-typescript chromium)
debian=(build-essential cmake debhelper dh-python python3-all-dev python3-setuptools lintian
    pkg-config man-db)
bench=(build-essential cmake libbenchmark-dev liburiparser-dev libcurl4-openssl-dev
    libboost-url1.81-dev valgrind bc python3-matplotlib)
dask=("${python[@]}" python3-dask python3-distributed)
ci=("${windows[@]}" "${wasm[@]}" "${debian[@]}" "${bench[@]}" "${dask[@]}" clang libclang-rt-14-dev
    cppcheck clang-tidy clang-format gcovr shellcheck pyflakes3 codespell)
case $1 in
selftest) packages=("${selftest[@]}") ;;
test) packages=("${tests[@]}") ;;
python) packages=("${python[@]}") ;;
windows) packages=("${windows[@]}") ;;
wasm) packages=("${wasm[@]}") ;;
debian) packages=("${debian[@]}") ;;
bench) packages=("${bench[@]}") ;;
dask) packages=("${dask[@]}") ;;
ci) packages=("${ci[@]}") ;;
*) usage ;;
esac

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
for package in "${packages[@]}"; do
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
