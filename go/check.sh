#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Go module's checks (go.mod at the top of the tree, the package in go/).
#
#   go/check.sh BUILD WORK [test|bench|readme]
#
# BUILD: a native build with the tool (cmake -S . -B BUILD && cmake --build BUILD);
# WORK: a scratch folder, where everything Go writes goes.
#   test    go vet; go test with the core compiled from the module's own files
#           (the fuzz corpus against BUILD's tool), with -race, with the
#           package's C checked for undefined behaviour (clang), and against a
#           fresh `cmake --install` of BUILD (-tags absolute_url_system,
#           through pkg-config); a skipped test fails (the default);
#   bench   the benchmark against net/url, its floors and the crossing
#           alone, and pages of a base made per page, with its ratios
#           (go test's -benchtime 1s; ABSOLUTE_URL_BENCH_ROUNDS=1: 100x, a
#           run that must complete);
#   readme  the go blocks of the pages (scripts/readme_check.py), each as a
#           program of a user's module that takes this one in by a replace
#           directive, with nothing installed.
# Packages: bash scripts/install-deps.sh go.
set -euo pipefail
# shellcheck source=scripts/face-check.sh
source "$(dirname "$0")/../scripts/face-check.sh"
go=/usr/bin/go

export GOCACHE=$work/cache GOPATH=$work/path GOMODCACHE=$work/path/pkg/mod GOENV=off GOPROXY=off \
    GOFLAGS='' CGO_ENABLED=1 ABSOLUTE_URL_NATIVE_TOOL=$tool
unset PKG_CONFIG_PATH
# Go's build cache does not see a change in what a C file includes, nor a C
# library rebuilt under the same flags: a stamp of the core's sources (and of
# the installed files, for the system library) in the flags makes the package
# build and link afresh whenever they differ.
core_stamp=$(cat "$root"/src/* "$root"/include/* | sha256sum | cut -c1-16)
export CGO_CPPFLAGS="-DABSOLUTE_URL_GO_STAMP=$core_stamp"

check_test() {
    cd "$root/go"
    "$go" version
    unformatted=$(gofmt -l .)
    [[ -z $unformatted ]] || { echo "$0: not gofmt-formatted: $unformatted" >&2; exit 1; }
    "$go" vet ./...

    # Every test must run: a skipped one fails the check.
    run_tests() {
        local log=$work/test.log
        "$go" test -count=1 -v "$@" ./... >"$log" 2>&1 || { cat "$log"; return 1; }
        grep -E '^(--- |ok|PASS)' "$log"
        if grep -q -- '--- SKIP' "$log"; then
            echo "$0: a Go test was skipped" >&2
            return 1
        fi
    }
    run_tests
    run_tests -race
    # Once more with the package's own C (the cgo preamble) built by clang to trap
    # on undefined behaviour; a trap needs no sanitizer runtime in the test binary.
    CC=clang CGO_CFLAGS='-g -O2 -fsanitize=undefined -fsanitize-trap=undefined' run_tests
    # Against the installed library instead of the module's own core. Its static
    # library needs nothing beyond the C library, so the plain and the static
    # link lines are the same.
    prefix=$work/prefix
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix" >"$work/install.log"
    system_stamp=$(cat "$prefix"/include/absolute_url*.h "$prefix"/lib/libabsolute_url.* | sha256sum | cut -c1-16)
    echo "pkg-config: $(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags --libs absolute_url)"
    PKG_CONFIG_PATH=$prefix/lib/pkgconfig CGO_CPPFLAGS="-DABSOLUTE_URL_GO_STAMP=$system_stamp" \
        run_tests -tags absolute_url_system
}

check_readme() {
    # Each go block of the pages, as the program of a module of its own that
    # takes this one in by a replace directive (the install steps), with
    # nothing installed, its output compared with the text block under it.
    local q
    printf -v q %q "$root"
    /usr/bin/python3 "$root/scripts/readme_check.py" --leg go --work "$work/readme" --run go program \
        "$go mod init example >/dev/null 2>&1
        $go mod edit -require=absolute-url.org/absolute_url@v0.0.0 -replace=absolute-url.org/absolute_url=$q
        $go run ."
}

check_bench() {
    # The benchmark: ns per reference of each contender, how many times faster
    # than net/url each form is (Resolve against a parse of both texts per
    # reference; the prepared forms against a base parsed once), its time
    # against its floor (the cheapest building of its answer from the two
    # parts: a concatenation, or an append), and what is left once the
    # crossing into C alone (a call that does nothing) and the floor are
    # taken away. Then the pages, a base made per page: each form's time per
    # link against one-shot Resolve's, and making a Base against two one-shot
    # calls.
    benchtime=1s
    [[ ${ABSOLUTE_URL_BENCH_ROUNDS:-} != 1 ]] || benchtime=100x
    (cd "$root/go" && "$go" test -run '^$' -bench . -benchtime "$benchtime" . >"$work/bench.txt")
    awk '$1 ~ /^Benchmark(Links|Pages)\// {
            split($1, name, "/"); sub(/-[0-9]+$/, "", name[3])
            for (i = 2; i < NF; i++) if ($(i + 1) == "ns/ref" || $(i + 1) == "ns/base") ns[name[2], name[3]] = $i
            if (!(name[2] in seen)) { seen[name[2]] = 1; sets[++count] = name[2] }
        }
        END {
            printf "%-15s %-26s %10s %10s %8s %16s\n", "links", "form", "ns/ref", "x net/url", "x floor", "ns over both"
            split("net-url net-url-base-parsed-once crossing concatenation Resolve Base.Resolve ResolveAll Base.ResolveAll appending Base.AppendResolve", order, " ")
            for (s = 1; s <= count; s++) {
                set = sets[s]
                if (set ~ /^pages-/) continue
                for (o = 1; o in order; o++) {
                    form = order[o]
                    if (!((set, form) in ns)) continue
                    t = ns[set, form]
                    printf "%-15s %-26s %10.1f", set, form, t
                    if (form !~ /^(net-url|crossing|concatenation|appending)/) {
                        against = (form == "Resolve" || form == "ResolveAll") ? "net-url" : "net-url-base-parsed-once"
                        floor = (form == "Base.AppendResolve") ? "appending" : "concatenation"
                        printf " %9.1fx %7.2fx", ns[set, against] / t, t / ns[set, floor]
                        if (form !~ /ResolveAll/)
                            printf " %16.1f", t - ns[set, "crossing"] - ns[set, floor]
                    }
                    printf "\n"
                }
            }
            printf "\n%-15s %-26s %10s %16s\n", "pages", "form", "ns/ref", "x Resolve time"
            split("Resolve NewBase+Base.Resolve NewBase+Base.ResolveAll ResolveAll", order, " ")
            for (s = 1; s <= count; s++) {
                set = sets[s]
                if (set !~ /^pages-/) continue
                for (o = 1; o in order; o++)
                    printf "%-15s %-26s %10.1f %15.2fx\n", set, order[o], ns[set, order[o]], ns[set, order[o]] / ns[set, "Resolve"]
                printf "%-15s %-26s %10.1f %15.2fx of two one-shot calls\n", set, "NewBase (ns/base)", ns[set, "NewBase"], ns[set, "NewBase"] / (2 * ns[set, "Resolve"])
            }
        }' "$work/bench.txt"
}

"check_$mode"
