#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Copies into rust/csrc/ the library's sources that the crate compiles: the
# splice (src/resolve.cpp), every header it includes from src/ and include/,
# and the licence. The crate's tests fail while the copy differs from these.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
csrc="$root/rust/csrc"
rm -rf "$csrc"
mkdir -p "$csrc/src" "$csrc/include"
cp "$root/LICENSE" "$csrc/LICENSE"
pending=(src/resolve.cpp)
while ((${#pending[@]})); do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    [[ -e $csrc/$file ]] && continue
    cp "$root/$file" "$csrc/$file"
    while read -r name; do
        for dir in src include; do
            if [[ -f $root/$dir/$name ]]; then
                pending+=("$dir/$name")
                break
            fi
        done
    done < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$root/$file")
done
(cd "$csrc" && find . -type f | sort)
