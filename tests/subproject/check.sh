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

# A project in C alone links the library with the C compiler at every build
# type: the library needs no C++ runtime.
mkdir -p "$scratch/c_project"
cp "$source_dir/tests/install/consumer.c" "$scratch/c_project/consumer.c"
cat >"$scratch/c_project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.21)
project(c_project LANGUAGES C)
include(FetchContent)
FetchContent_Declare(absolute_url GIT_REPOSITORY "$scratch/clone" GIT_TAG "$tag")
FetchContent_MakeAvailable(absolute_url)
add_executable(consumer consumer.c)
target_link_libraries(consumer PRIVATE absolute_url::absolute_url)
EOF
for type in Debug Release; do
    cmake -S "$scratch/c_project" -B "$scratch/c_build_$type" -DCMAKE_BUILD_TYPE=$type >/dev/null
    cmake --build "$scratch/c_build_$type" >/dev/null || fail "a C project at $type does not link the library"
    "$scratch/c_build_$type/consumer" >/dev/null || fail "the C project's program at $type failed"
    # The README's command for C, after a build of that type.
    cmake -S "$scratch/clone" -B "$scratch/lib_$type" -DCMAKE_BUILD_TYPE=$type -DBUILD_TESTING=OFF \
        -DABSOLUTE_URL_TOOL=OFF -DABSOLUTE_URL_SQLITE=OFF -DABSOLUTE_URL_JAVA=OFF >/dev/null
    cmake --build "$scratch/lib_$type" --target absolute_url >/dev/null
    cc -I"$scratch/clone/include" "$scratch/c_project/consumer.c" \
        "$scratch/lib_$type/libabsolute_url.a" -o "$scratch/c_example_$type" ||
        fail "cc does not link the library of a $type build"
    "$scratch/c_example_$type" >/dev/null || fail "the C example at $type failed"
done
echo "subproject check: C programs link the library with cc alone, at Debug and Release"

# The README's block as written (marked cmake-subproject), in a project
# beside a clone named absolute_url.
mkdir -p "$scratch/my_project"
cp "$source_dir/tests/install/consumer.cpp" "$scratch/my_project/my_program.cpp"
mv "$scratch/clone" "$scratch/absolute_url"
printf -v q %q "$scratch"
/usr/bin/python3 "$source_dir/scripts/readme_check.py" --leg install --run cmake-subproject script "
    printf 'cmake_minimum_required(VERSION 3.21)\nproject(my_project LANGUAGES C CXX)\n' >$q/my_project/CMakeLists.txt
    printf 'add_executable(my_program my_program.cpp)\n' >>$q/my_project/CMakeLists.txt
    cat block.cmake >>$q/my_project/CMakeLists.txt
    cmake -S $q/my_project -B $q/my_build >/dev/null && cmake --build $q/my_build >/dev/null
    [[ \$($q/my_build/my_program) == http://example.com/abs/path ]]" ||
    fail "the README's FetchContent block does not build a program that prints http://example.com/abs/path"
echo "subproject check: the README's FetchContent block builds a program that prints http://example.com/abs/path"
