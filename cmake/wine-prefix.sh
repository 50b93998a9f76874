#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the tests' Wine prefix once, inside the build tree, and keeps it
# small: Wine copies each of its builtin DLLs and programs into a new prefix
# (over a gigabyte for 32 and 64 bits); those that are the same as the
# installed ones become links to them. The environment (HOME, XDG_*, TMPDIR,
# FONTCONFIG_FILE, WINEPREFIX) comes from the test's properties, so that
# nothing is written outside the build tree.
# Usage: wine-prefix.sh WINEBOOT
set -euo pipefail
wineboot=$1
prefix=${WINEPREFIX:?WINEPREFIX is not set}
stamp="$prefix/.absolute_url-prefix"
[[ -f $stamp ]] && exit 0

rm -rf "$prefix"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "${TMPDIR:-/tmp}"
"$wineboot" -i
# wineboot returns before the server has written everything out.
wineserver=$(dirname "$(command -v "$wineboot")")/wineserver
if [[ -x $wineserver ]]; then
    "$wineserver" -w || true
fi

shopt -s nullglob
builtins=(/usr/lib/*/wine/*-windows /usr/lib/wine/*-windows)
linked=0
while IFS= read -r -d '' file; do
    name=$(basename "$file")
    for dir in "${builtins[@]}"; do
        if [[ -f $dir/$name ]] && cmp -s "$file" "$dir/$name"; then
            ln -sf "$dir/$name" "$file"
            linked=$((linked + 1))
            break
        fi
    done
done < <(find "$prefix/drive_c/windows" -type f \( -iname '*.dll' -o -iname '*.exe' \
    -o -iname '*.drv' -o -iname '*.sys' -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' \
    -o -iname '*.ax' -o -iname '*.tlb' -o -iname '*.ds' \) -print0)
touch "$stamp"
echo "wine prefix: $(du -sh "$prefix" | cut -f1), $linked files linked to Wine's own"
