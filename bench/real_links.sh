#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per pair of absoluteURL and of the floor over a file of real
# links (doc_links.py writes one), counted by callgrind: a run of three rounds
# less a run of one, so that start-up and reading the file cancel out.
# Usage: bench/real_links.sh BUILD_DIR PAIRS
set -euo pipefail
loop="${1:?usage: $0 BUILD_DIR PAIRS}/bench/real_links_loop"
pairs="${2:?usage: $0 BUILD_DIR PAIRS}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() { # contender rounds -> instructions of the whole run
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$loop" "$1" "$pairs" "$2" \
        >"$work/pairs" 2>"$work/log" || { cat "$work/log" >&2; exit 1; }
    awk '/^(summary|totals):/ { print $2; exit }' "$work/out"
}
per_pair() { # contender -> instructions per pair
    local one three
    one=$(count "$1" 1)
    three=$(count "$1" 3)
    awk -v a="$one" -v b="$three" -v n="$(cat "$work/pairs")" 'BEGIN { printf "%.1f", (b - a) / 2 / n }'
}
resolver=$(per_pair absoluteURL)
floor=$(per_pair floor)
awk -v r="$resolver" -v f="$floor" -v n="$(cat "$work/pairs")" 'BEGIN {
    printf "%d pairs: absoluteURL %.1f vs floor %.1f instructions per pair  %.2fx\n", n, r, f, r / f }'
