#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per line of absolute-url against a plain getline + absoluteURL
# + fputs loop, on the same file of realistic links, counted by callgrind over
# the whole run. Usage: bench/tool_instructions.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: $0 BUILD_DIR}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
base="http://example.com/dir/sub/page.html?x=1"
lines=200000
for ((i = 0; i < lines / 8; ++i)); do
    printf '%s\n' img/a.png /abs/path //cdn.example.net/lib.js https://other.org/x ../up/file \
        page2.html#frag '?q=2' lib/os.html
done >"$work/links.txt"

count() { # label program...
    valgrind --tool=callgrind --callgrind-out-file="$work/$1.out" "${@:2}" "$base" \
        <"$work/links.txt" >"$work/$1.txt" 2>"$work/$1.log"
    awk '/^(summary|totals):/ { print $2; exit }' "$work/$1.out"
}
tool=$(count tool "$build/tool/absolute-url")
plain=$(count plain "$build/bench/plain_filter")
cmp -s "$work/tool.txt" "$work/plain.txt" || { echo "the outputs differ" >&2; exit 1; }
awk -v t="$tool" -v p="$plain" -v n="$lines" 'BEGIN {
    printf "%-40s %12s\n", "filter", "instr/line"
    printf "%-40s %12.1f\n", "getline + absoluteURL + fputs", p / n
    printf "%-40s %12.1f  (%.2fx)\n", "absolute-url", t / n, t / p }'
