#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Redraws bench/chart.svg from a fresh run: the timed benchmark on the
# realistic and documentation-shaped links (pinned to one core, repetitions
# interleaved at random, the fastest of 20 kept), the instruction counts of
# callgrind, then the chart (python3-matplotlib).
# Usage: bench/chart.sh BUILD_DIR   (a build with -DABSOLUTE_URL_BENCHMARKS=ON)
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

taskset -c 1 "$build/bench/absolute_url_bench" --benchmark_min_time=0.05 \
    --benchmark_repetitions=20 --benchmark_enable_random_interleaving=true \
    --benchmark_filter='^(realistic|documentation)/' \
    --benchmark_out="$work/timings.json" --benchmark_out_format=json
bash "$here/instructions.sh" "$build" | tee "$work/instructions.txt"
/usr/bin/python3 "$here/chart.py" --timings "$work/timings.json" \
    --instructions "$work/instructions.txt" --out "$here/chart.svg"
echo "chart: $here/chart.svg"
