#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of each contender on the realistic and RFC 3986 inputs,
# counted by callgrind around the measured loop only: stable on a shared
# machine, where times are not. Usage: bench/instructions.sh BUILD_DIR
set -euo pipefail
bench="${1:?usage: $0 BUILD_DIR}/bench/absolute_url_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$bench" --count-instructions \
    >/dev/null 2>"$work/valgrind.log" || { cat "$work/valgrind.log" >&2; exit 1; }

# Each dump names its contender and its number of calls in the trigger line.
for dump in "$work"/callgrind.out.*; do
    awk '
        /^desc: Trigger: Client Request: / {
            sub(/^desc: Trigger: Client Request: /, ""); name = $1; sub(/calls=/, "", $2); calls = $2 }
        /^(summary|totals):/ { total = $2 }
        END { if (calls > 0) printf "%s %.1f\n", name, total / calls }
    ' "$dump"
done | sort | awk '
    { split($1, part, "/"); set[NR] = part[1]; name[NR] = $1; count[NR] = $2
      if (part[2] == "floor") floor[part[1]] = $2 }
    END {
        printf "%-34s %12s %9s\n", "inputs/contender", "instr/call", "x floor"
        for (i = 1; i <= NR; ++i)
            printf "%-34s %12.1f %9.2f\n", name[i], count[i], count[i] / floor[set[i]]
    }'
