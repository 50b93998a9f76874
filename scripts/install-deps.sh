#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian (or Ubuntu) packages that a task of this project needs,
# and only those that are missing; run as root, or as a user with sudo.
#
#   scripts/install-deps.sh selftest   build the library and the self-test
#   scripts/install-deps.sh test       ... and run the whole native test suite
#   scripts/install-deps.sh windows    ... and cross-build and test for Windows under Wine
#   scripts/install-deps.sh ci         everything .ci/run uses
set -euo pipefail

usage() { echo "usage: $0 selftest|test|windows|ci" >&2; exit 2; }
[[ $# -eq 1 ]] || usage

selftest=(build-essential cmake)
tests=("${selftest[@]}" pkg-config libgtest-dev locales python3 groff-base
    python3-dev python3-setuptools python3-wheel python3-venv python3-pytest python3-build)
windows=("${tests[@]}" googletest g++-mingw-w64-i686 g++-mingw-w64-x86-64-posix
    wine wine32:i386 wine64)
ci=("${windows[@]}" clang libclang-rt-14-dev valgrind cppcheck clang-tidy clang-format
    libbenchmark-dev liburiparser-dev libcurl4-openssl-dev libboost-url1.81-dev python3-matplotlib)
case $1 in
selftest) packages=("${selftest[@]}") ;;
test) packages=("${tests[@]}") ;;
windows) packages=("${windows[@]}") ;;
ci) packages=("${ci[@]}") ;;
*) usage ;;
esac

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    as_root=(sudo)
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# Wine's 32-bit half comes from the i386 architecture.
needs_update=
if [[ " ${packages[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
    needs_update=1
fi
missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
if ((${#missing[@]})) || [[ -n $needs_update ]]; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
fi
if ((${#missing[@]})); then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
