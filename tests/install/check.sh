#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the library (static, then shared) into a scratch prefix and builds
# the consumers against the installed files, through find_package and through
# pkg-config; each must print the expected resolution.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

expect() { # program expected-text
    local got
    got=$("$1")
    if [[ $got != "$2" ]]; then
        echo "install check: $1 printed '$got', expected '$2'" >&2
        exit 1
    fi
    echo "install check: $1 -> $got"
}

for kind in static shared; do
    shared=OFF
    [[ $kind == shared ]] && shared=ON
    prefix="$scratch/$kind/prefix"
    cmake -S "$source_dir" -B "$scratch/$kind/build" -DBUILD_TESTING=OFF -DBUILD_SHARED_LIBS=$shared \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$scratch/$kind/build" >/dev/null
    cmake --install "$scratch/$kind/build" --prefix "$prefix" >/dev/null

    if [[ ! -f $prefix/share/doc/absolute_url/LICENSE ]]; then
        echo "install check: no LICENSE under $prefix/share/doc/absolute_url" >&2
        exit 1
    fi

    if [[ $kind == shared ]]; then
        # Only the public C functions leave the shared library.
        exported=$(nm -D --defined-only "$prefix"/lib*/libabsolute_url.so | awk '{print $3}' | sort | tr '\n' ' ')
        expected="absoluteURL absoluteURLMessage absoluteURLPlan absoluteURLPlanLent absoluteURLPlanLentMany absoluteURLPlanLentPrefix absoluteURLPlanPrepared absoluteURLPlanPreparedMany absoluteURLPlanPreparedPrefix absoluteURLPrepareBase absoluteURLPrepareLends absoluteURLResolve absoluteURLResolveInto absoluteURLResolvePrepared absoluteURLResolvePreparedInto absoluteURLServes absoluteURLStatusText absoluteURLVersion "
        if [[ $exported != "$expected" ]]; then
            echo "install check: the shared library exports: $exported" >&2
            exit 1
        fi
    fi

    # The installed tool runs as it is: a shared build finds its library
    # through its relative run path, with no LD_LIBRARY_PATH and no ldconfig.
    got=$(env -u LD_LIBRARY_PATH "$prefix/bin/absolute-url" http://h/d/f a /b)
    if [[ $got != $'http://h/d/a\nhttp://h/b' ]]; then
        echo "install check: the installed $kind tool printed '$got'" >&2
        exit 1
    fi
    echo "install check: installed $kind absolute-url runs"

    # Everything installed is named in the manifest, and removing those files
    # leaves no file behind; then the README's rmdir removes the project's own
    # directories, and those left are the ones other software shares.
    manifest="$scratch/$kind/build/install_manifest.txt"
    xargs rm -f <"$manifest"
    if [[ -n $(find "$prefix" -type f -o -type l) ]]; then
        echo "install check: files outside install_manifest.txt:" >&2
        find "$prefix" -type f -o -type l >&2
        exit 1
    fi
    rmdir "$prefix/lib/cmake/absolute_url" "$prefix/share/doc/absolute_url"
    left=$(cd "$prefix" && find . -mindepth 1 -type d | sort | tr '\n' ' ')
    shared="./bin ./include ./lib ./lib/cmake ./lib/pkgconfig ./share ./share/doc ./share/lua ./share/lua/5.1 ./share/man ./share/man/man1 ./share/man/man3 "
    if [[ $left != "$shared" ]]; then
        echo "install check: after removal the $kind prefix has the directories: $left" >&2
        exit 1
    fi
    cmake --install "$scratch/$kind/build" --prefix "$prefix" >/dev/null

    # Through CMake's find_package.
    cmake -S "$source_dir/tests/install" -B "$scratch/$kind/cmake" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$scratch/$kind/cmake" >/dev/null
    expect "$scratch/$kind/cmake/consumer_c" "http://example.com/dir/img/a.png"
    expect "$scratch/$kind/cmake/consumer_cpp" "http://example.com/abs/path"

    # Through pkg-config.
    pc_dir=$(dirname "$(find "$prefix" -name absolute_url.pc)")
    flags=$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs absolute_url)
    libdir=$(PKG_CONFIG_PATH="$pc_dir" pkg-config --variable=libdir absolute_url)
    # shellcheck disable=SC2086 # the flags are words
    cc -o "$scratch/$kind/pc_c" "$source_dir/tests/install/consumer.c" $flags
    # shellcheck disable=SC2086
    c++ -o "$scratch/$kind/pc_cpp" "$source_dir/tests/install/consumer.cpp" $flags
    export LD_LIBRARY_PATH="$libdir"
    expect "$scratch/$kind/pc_c" "http://example.com/dir/img/a.png"
    expect "$scratch/$kind/pc_cpp" "http://example.com/abs/path"
    unset LD_LIBRARY_PATH
done
