#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The LuaJIT module's checks, against a native shared build.
#
#   lua/check.sh BUILD WORK [test|bench|readme]
#
# BUILD: a native build with the shared library and the tool
# (cmake -S . -B BUILD -DBUILD_SHARED_LIBS=ON && cmake --build BUILD);
# WORK: a scratch folder, where everything is written.
#   test    the module's tests under luajit, its install by cmake --install,
#           and the module inside nginx's Lua module, in a server this script
#           starts on the loopback address and stops (the default);
#   bench   the benchmark against LuaSocket's socket.url.absolute, once;
#   readme  the blocks of lua/README.md and the top README's LuaJIT quick
#           start, run as written, their output compared with what they show.
# Packages: bash scripts/install-deps.sh lua. A test that does not run fails.
set -euo pipefail
# shellcheck source=scripts/face-check.sh
source "$(dirname "$0")/../scripts/face-check.sh"
library=$build/libabsolute_url.so.1
[[ -e $library ]] || { echo "$0: no $library: build $1 with -DBUILD_SHARED_LIBS=ON" >&2; exit 1; }
luajit=/usr/bin/luajit
[[ -x $luajit ]] || { echo "$0: no $luajit: bash scripts/install-deps.sh lua" >&2; exit 1; }
export ABSOLUTE_URL_LIBRARY=$library LUA_PATH="$root/lua/?.lua;;"

# Runs a test program and fails unless its closing line counts no failure.
run_tests() {
    local log=$work/$1.log
    "$luajit" "${@:2}" 2>&1 | tee "$log"
    grep -Eq '^[0-9]*[1-9][0-9]* passed, 0 failed$' "$log" || {
        echo "$0: $1 failed, or ran nothing" >&2
        exit 1
    }
}

# The module as cmake --install puts it, found by the prefix's Lua path.
check_install() {
    local prefix=$work/prefix
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix" >"$work/install.log"
    local module=$prefix/share/lua/5.1/absolute_url.lua
    [[ -f $module ]] || { echo "$0: cmake --install put no $module" >&2; exit 1; }
    cmp "$module" "$root/lua/absolute_url.lua"
    local answer
    answer=$(LUA_PATH="$prefix/share/lua/5.1/?.lua" ABSOLUTE_URL_LIBRARY='' \
        LD_LIBRARY_PATH="$prefix/lib" "$luajit" \
        -e 'print(require("absolute_url").resolve("/x", "http://h/d/f"))')
    [[ $answer == http://h/x ]] || { echo "$0: the installed module answered $answer" >&2; exit 1; }
    echo "the installed module ($module) answers"
}

nginx_pid=
stop_nginx() {
    if [[ -n $nginx_pid ]]; then
        kill "$nginx_pid" 2>/dev/null || true
        wait "$nginx_pid" 2>/dev/null || true
        nginx_pid=
    fi
}

# nginx with its Lua module, on a free port of the loopback address, under a
# prefix of its own; it is stopped however the script ends.
check_nginx() {
    local prefix=$work/nginx port
    rm -rf "$prefix"
    mkdir -p "$prefix/scratch"
    port=$("$luajit" -e 'local s = assert(require("socket").bind("127.0.0.1", 0))
        local _, port = s:getsockname() s:close() print(port)')
    {
        # Started as root, nginx runs its workers as nobody, who may not enter
        # the checkout (a clone in a private folder): they run as the test does.
        if [[ $(id -u) -eq 0 ]]; then
            echo "user root;"
        fi
        sed -e "s|@WORK@|$prefix|g" -e "s|@ROOT@|$root|g" -e "s|@PORT@|$port|g" \
            "$root/lua/tests/nginx.conf"
    } >"$prefix/nginx.conf"
    trap stop_nginx EXIT
    /usr/sbin/nginx -p "$prefix" -c "$prefix/nginx.conf" -e "$prefix/error.log" &
    nginx_pid=$!
    local tries=0
    until curl -s -o /dev/null "http://127.0.0.1:$port/resolve"; do
        ((++tries < 100)) || { cat "$prefix/error.log" >&2; echo "$0: nginx did not start" >&2; exit 1; }
        kill -0 "$nginx_pid" 2>/dev/null || { cat "$prefix/error.log" >&2; echo "$0: nginx stopped" >&2; exit 1; }
        sleep 0.1
    done
    # curl as a user would: the site's redirect, made absolute.
    local location
    location=$(curl -s -o /dev/null -w '%{redirect_url}' "http://127.0.0.1:$port/site/docs/index.html?to=img/a.png")
    [[ $location == "http://127.0.0.1:$port/site/docs/img/a.png" ]] || {
        echo "$0: curl saw the Location $location" >&2
        exit 1
    }
    echo "curl: /site/docs/index.html?to=img/a.png redirects to $location"
    run_tests nginx_test "$root/lua/tests/nginx_test.lua" "$root" "$tool" "$cases" \
        "$prefix/scratch" "$port"
    stop_nginx
    trap - EXIT
    if grep -E '\[(error|crit|alert|emerg)\]' "$prefix/error.log"; then
        echo "$0: nginx logged the errors above" >&2
        exit 1
    fi
}

# The fenced blocks of a Markdown file, in order, as FOLDER/NNN.LANGUAGE.
split_blocks() {
    rm -rf "$2"
    mkdir -p "$2"
    awk -v folder="$2" '
        /^```/ && !inside { inside = 1; kind = substr($0, 4); if (kind == "") kind = "plain"
            file = sprintf("%s/%03d.%s", folder, ++n, kind); printf "" >file; next }
        /^```$/ && inside { inside = 0; close(file); next }
        inside { print >file }' "$1"
}

# Fails unless a block of KIND in DOCUMENT printed OUTPUT, the text of the
# file EXPECTED.
expect_shown() {
    local document=$1 kind=$2 expected=$3 output=$4
    if [[ $output != "$(cat "$expected")" ]]; then
        diff "$expected" <(printf '%s\n' "$output") >&2 || true
        echo "$0: a $kind block of $document printed otherwise (above)" >&2
        exit 1
    fi
}

# Each lua block of a document and the text block right after it: the
# program, run by luajit with the module and the build's library, must print
# that text.
check_lua_blocks() {
    local document=$1 blocks=$work/readme/blocks count=0
    split_blocks "$document" "$blocks"
    local program
    for program in "$blocks"/*.lua; do
        [[ -e $program ]] || break
        local number=${program##*/}
        number=$((10#${number%%.*} + 1))
        local expected
        expected=$(printf '%s/%03d.text' "$blocks" "$number")
        [[ -f $expected ]] || { echo "$0: a lua block of $document has no text block after it" >&2; exit 1; }
        local output
        output=$(cd "$work/readme" && "$luajit" "$program" 2>&1) || true
        expect_shown "$document" lua "$expected" "$output"
        count=$((count + 1))
    done
    ((count > 0)) || { echo "$0: no lua block in $document" >&2; exit 1; }
    echo "$document: $count lua blocks print what they show"
}

# Each console block of a document, run by bash in the scratch folder (where
# `build` is BUILD) as a user's shell would, without the variables that point
# the tests at the build: the output of its `$ ` lines must be the other lines.
check_console_blocks() {
    local document=$1 blocks=$work/readme/blocks count=0
    split_blocks "$document" "$blocks"
    local session
    for session in "$blocks"/*.console; do
        [[ -e $session ]] || break
        local script=$work/readme/session.sh expected=$work/readme/expected.txt
        sed -n 's/^\$ //p' "$session" >"$script"
        grep -v '^\$ ' "$session" >"$expected" || true
        local output
        output=$(cd "$work/readme" && env -u ABSOLUTE_URL_LIBRARY -u LUA_PATH bash -e session.sh 2>&1) || {
            printf '%s\n' "$output" >&2
            echo "$0: a console block of $document failed" >&2
            exit 1
        }
        expect_shown "$document" console "$expected" "$output"
        count=$((count + 1))
    done
    ((count > 0)) || { echo "$0: no console block in $document" >&2; exit 1; }
    echo "$document: $count console blocks print what they show"
}

case $mode in
test)
    mkdir -p "$work/scratch"
    run_tests test "$root/lua/tests/test.lua" "$root" "$tool" "$cases" "$work/scratch"
    check_install
    check_nginx
    ;;
bench)
    "$luajit" "$root/lua/bench.lua" "$root/bench/links" "${ABSOLUTE_URL_LUA_BENCH_ROUNDS:-1}"
    ;;
readme)
    rm -rf "$work/readme"
    mkdir -p "$work/readme"
    ln -s "$build" "$work/readme/build"
    check_console_blocks "$root/lua/README.md"
    check_lua_blocks "$root/lua/README.md"
    check_lua_blocks "$root/README.md"
    # The nginx block is the test's own configuration, word for word.
    split_blocks "$root/lua/README.md" "$work/readme/blocks"

    for shown in "$work/readme/blocks"/*.nginx; do
        /usr/bin/python3 -c 'import sys; sys.exit(open(sys.argv[1]).read() not in open(sys.argv[2]).read())' \
            "$shown" "$root/lua/tests/nginx.conf" || {
            echo "$0: the nginx block of lua/README.md is not part of lua/tests/nginx.conf" >&2
            exit 1
        }
    done
    echo "lua/README.md: its nginx block is the test's"
    ;;
esac
