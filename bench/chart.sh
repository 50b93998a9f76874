#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Draws the chart from a fresh run: the timed benchmark on the realistic and
# documentation-shaped links (pinned to one core, repetitions interleaved at
# random, the fastest of 20 kept), the instruction counts of callgrind, then
# the chart (python3-matplotlib). The chart goes into BUILD_DIR/chart.svg;
# --refresh writes the committed bench/chart.svg instead.
# Usage: bench/chart.sh [--refresh] BUILD_DIR   (a build with -DABSOLUTE_URL_BENCHMARKS=ON)
set -euo pipefail
refresh=
if [[ ${1:-} == --refresh ]]; then
    refresh=1
    shift
fi
build=${1:?usage: $0 [--refresh] BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
out="$build/chart.svg"
[[ -z $refresh ]] || out="$here/chart.svg"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "chart: timing the realistic and documentation links (about a minute)" >&2
taskset -c 1 "$build/bench/absolute_url_bench" --benchmark_min_time=0.05 \
    --benchmark_repetitions=20 --benchmark_enable_random_interleaving=true \
    --benchmark_filter='^(realistic|documentation)/' \
    --benchmark_out="$work/timings.json" --benchmark_out_format=json
echo "chart: counting instructions with callgrind" >&2
bash "$here/instructions.sh" "$build" | tee "$work/instructions.txt"
/usr/bin/python3 "$here/chart.py" --timings "$work/timings.json" \
    --instructions "$work/instructions.txt" --out "$out"
echo "chart: $out"
