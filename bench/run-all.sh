#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times every input set, one after the other, with a line as each starts:
# pinned to one core, repetitions interleaved at random, the fastest kept.
# Each set's summary is printed when it is done; OUT_DIR, when given, keeps
# each set's runs as JSON.
# Usage: bench/run-all.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR [OUT_DIR]}
out=${2:-}
bench="$build/bench/absolute_url_bench"
[[ -z $out ]] || mkdir -p "$out"
mapfile -t sets < <("$bench" --benchmark_list_tests | cut -d/ -f1 | uniq)
for i in "${!sets[@]}"; do
    set=${sets[$i]}
    echo "== set $((i + 1)) of ${#sets[@]}: $set" >&2
    json=()
    [[ -z $out ]] || json=(--benchmark_out="$out/$set.json" --benchmark_out_format=json)
    taskset -c 1 "$bench" --benchmark_min_time=0.05 --benchmark_repetitions=20 \
        --benchmark_enable_random_interleaving=true --benchmark_filter="^$set/" "${json[@]}"
done
