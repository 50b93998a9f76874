#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds tests/subproject, which takes the library in with FetchContent from a
# local clone: it must build the library and nothing else of ours (no tests,
# self-test, tool, locales or fuzz targets), run its own test alone, and
# install nothing of ours.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

git clone --quiet "$source_dir" "$scratch/clone"
tag=$(git -C "$scratch/clone" rev-parse HEAD)
cmake -S "$source_dir/tests/subproject" -B "$scratch/build" -DABSOLUTE_URL_REPOSITORY="$scratch/clone" \
    -DABSOLUTE_URL_TAG="$tag" >/dev/null
cmake --build "$scratch/build" >/dev/null

fail() { echo "subproject check: $*" >&2; exit 1; }
targets=$(cmake --build "$scratch/build" --target help)
for unwanted in selftest absolute_url_tests absolute_url_locales absolute_url_cli absolute_url_fuzz_replay gtest; do
    grep -qw -- "$unwanted" <<<"$targets" && fail "the consumer's build has the target $unwanted"
done
tests=$(ctest --test-dir "$scratch/build" -N | grep -c 'Test *#' || true)
[[ $tests == 1 ]] || fail "the consumer's ctest lists $tests tests, expected its own one"
ctest --test-dir "$scratch/build" --output-on-failure >/dev/null || fail "the consumer's test failed"
cmake --install "$scratch/build" --prefix "$scratch/prefix" >/dev/null
if [[ -d $scratch/prefix ]] && [[ -n $(find "$scratch/prefix" -type f) ]]; then
    fail "installing the consumer installs: $(find "$scratch/prefix" -type f | head -3)"
fi
echo "subproject check: the library alone, one test of the consumer's own, nothing installed"
