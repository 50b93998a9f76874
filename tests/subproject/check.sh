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

# The README's block as written, in a project beside a clone named absolute_url.
mkdir -p "$scratch/my_project"
cp "$source_dir/tests/install/consumer.cpp" "$scratch/my_project/my_program.cpp"
mv "$scratch/clone" "$scratch/absolute_url"
{
    printf 'cmake_minimum_required(VERSION 3.21)\nproject(my_project LANGUAGES C CXX)\n'
    printf 'add_executable(my_program my_program.cpp)\n'
    # shellcheck disable=SC2016 # backquotes, not an expansion
    sed -n '/^```cmake$/,/^```$/p' "$source_dir/README.md" | grep -v '^```' |
        sed -n '/^include(FetchContent)$/,/^target_link_libraries(my_program/p'
} >"$scratch/my_project/CMakeLists.txt"
grep -q '^FetchContent_MakeAvailable(absolute_url)$' "$scratch/my_project/CMakeLists.txt" ||
    fail "the README has no FetchContent block"
cmake -S "$scratch/my_project" -B "$scratch/my_build" >/dev/null
cmake --build "$scratch/my_build" >/dev/null
got=$("$scratch/my_build/my_program") || fail "the README's FetchContent project's program failed"
[[ $got == http://example.com/abs/path ]] || fail "the README's FetchContent project printed $got"
echo "subproject check: the README's FetchContent block builds a program that prints $got"
