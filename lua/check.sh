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
#   readme  the lua, console and nginx blocks of the pages, run as written
#           (scripts/readme_check.py), their output compared with what they show.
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
    # The lua blocks run by luajit with the module and the build's library;
    # the console blocks by bash in a folder where `build` is BUILD, as a
    # user's shell would, without the variables that point the tests at the
    # build; the nginx block is the test's own configuration, word for word.
    printf -v q %q "$build"
    /usr/bin/python3 "$root/scripts/readme_check.py" --leg lua --work "$work/readme" \
        --run lua program "$luajit block.lua 2>&1" \
        --run lua-console console "ln -sfn $q build && unset ABSOLUTE_URL_LIBRARY LUA_PATH && exec 2>&1" \
        --run lua-nginx script "/usr/bin/python3 -c 'import sys
sys.exit(open(sys.argv[1]).read() not in open(sys.argv[2]).read())' block.conf $(printf %q "$root")/lua/tests/nginx.conf"
    ;;
esac
