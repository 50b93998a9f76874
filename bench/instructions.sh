#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Instructions per call of each contender on every input set (per byte too on
# the long ones),
# counted by callgrind around the measured loop only: stable on a shared
# machine, where times are not. Usage: bench/instructions.sh BUILD_DIR
set -euo pipefail
bench="${1:?usage: $0 BUILD_DIR}/bench/absolute_url_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$bench" --count-instructions \
    >/dev/null 2>"$work/valgrind.log" || { cat "$work/valgrind.log" >&2; exit 1; }

# Each dump names its contender, its number of calls and the input bytes of a
# call in the trigger line.
for dump in "$work"/callgrind.out.*; do
    awk '
        /^desc: Trigger: Client Request: / {
            sub(/^desc: Trigger: Client Request: /, ""); name = $1
            sub(/calls=/, "", $2); calls = $2; sub(/bytes=/, "", $3); bytes = $3 }
        /^(summary|totals):/ { total = $2 }
        END { if (calls > 0) printf "%s %.1f %s\n", name, total / calls, bytes }
    ' "$dump"
done | sort | awk '
    { split($1, part, "/"); set[NR] = part[1]; name[NR] = $1; count[NR] = $2; bytes[NR] = $3
      if (part[2] == "floor") floor[part[1]] = $2 }
    END {
        printf "%-40s %14s %9s %12s\n", "inputs/contender", "instr/call", "x floor", "instr/byte"
        for (i = 1; i <= NR; ++i) {
            printf "%-40s %14.1f %9.2f", name[i], count[i], count[i] / floor[set[i]]
            if (bytes[i] > 0) printf " %12.3f\n", count[i] / bytes[i]; else printf " %12s\n", "-"
        }
    }'
