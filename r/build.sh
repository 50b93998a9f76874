#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the R package's source tarball, WORK/absoluteurl_VERSION.tar.gz: a
# scratch copy of r/ with the library's sources copied into its src/, built
# there with R CMD build, so that nothing is written in the tree.
#
#   r/build.sh WORK
set -euo pipefail
[[ $# -eq 1 ]] || {
    echo "usage: $0 WORK" >&2
    exit 2
}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
mkdir -p "$1"
work=$(cd "$1" && pwd)
scratch="$work/source/absoluteurl"
rm -rf "$scratch"
mkdir -p "$scratch"
(cd "$here" && tar -cf - --exclude=./build.sh --exclude=./check.sh --exclude=./bench --exclude=./README.md .) |
    tar -xf - -C "$scratch"
cp "$root"/src/*.h "$root"/src/resolve.cpp "$root"/include/*.h "$scratch/src/"
cd "$work"
R CMD build --no-manual "$scratch"
ls "$work"/absoluteurl_*.tar.gz
