#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Rust crate's checks, with Debian's toolchain and Debian's packaged
# crates, offline.
#
#   rust/check.sh BUILD WORK [test|bench|readme]
#
# BUILD: a native build with the tool (cmake -S . -B BUILD && cmake --build BUILD);
# WORK: a scratch folder, where everything cargo writes goes (but the crate's
# ignored Cargo.lock files).
#   test    formatting and clippy; cargo test (the case table, and the fuzz
#           corpus against BUILD's tool); the packaged crate built and tested
#           in WORK (the default);
#   bench   the benchmark against the url crate's Url::join, measured, with
#           its ratios (ABSOLUTE_URL_BENCH_ROUNDS=1: each contender once,
#           answers checked);
#   readme  the rust blocks of the pages (scripts/readme_check.py), each as a
#           user's project with the cargo configuration of rust/README.md,
#           against the tree's crate and the packaged one.
# Packages: bash scripts/install-deps.sh rust. A test that cannot run fails.
set -euo pipefail

# shellcheck source=scripts/face-check.sh
source "$(dirname "$0")/../scripts/face-check.sh"
crate=$root/rust

# Debian's toolchain, whatever else is on PATH: cargo finds its subcommands
# (clippy, rustfmt) and rustc there first.
export PATH="/usr/bin:$PATH" RUSTC=/usr/bin/rustc RUSTDOC=/usr/bin/rustdoc
export CARGO_HOME="$work/cargo-home" CARGO_TARGET_DIR="$work/target"
export ABSOLUTE_URL_NATIVE_TOOL="$tool" ABSOLUTE_URL_NO_SKIPS=1
cargo=(/usr/bin/cargo)
mkdir -p "$CARGO_HOME"
# Debian's packaged crates stand in for the registry, as in Debian's own
# builds of Rust packages.
cat >"$CARGO_HOME/config.toml" <<'TOML'
[source.crates-io]
replace-with = "debian"

[source.debian]
directory = "/usr/share/cargo/registry"

[net]
offline = true
TOML

step() { printf '\n-- rust: %s\n' "$*"; }

# cargo test in the folder $1; an ignored test fails the check, as a skipped
# one does (the tests themselves fail where they cannot run).
run_tests() {
    local log="$work/test-$2.log"
    (cd "$1" && "${cargo[@]}" test -j 4) 2>&1 | tee "$log"
    if grep -Eq '; [1-9][0-9]* ignored;' "$log"; then
        echo "$0: tests were ignored in $1" >&2
        exit 1
    fi
}

package_crate() {
    step "the packaged crate, built and tested in a scratch folder"
    # The crate is packaged from a copy in the work folder that carries the core
    # (rust/carry-core.sh), so that the tree holds one core and stays unwritten.
    stage="$work/stage"
    rm -rf "$stage"
    mkdir -p "$stage"
    cp -R "$crate/Cargo.toml" "$crate/README.md" "$crate/build.rs" "$crate/src" "$crate/tests" "$stage/"
    bash "$crate/carry-core.sh" "$stage"
    (cd "$stage" && "${cargo[@]}" package -j 4 --allow-dirty)
    version=$(sed -n 's/^version = "\(.*\)"$/\1/p' "$crate/Cargo.toml" | head -n 1)
    packaged="$work/packaged"
    rm -rf "$packaged"
    mkdir -p "$packaged"
    tar -xzf "$CARGO_TARGET_DIR/package/absolute_url-$version.crate" -C "$packaged"
    packaged="$packaged/absolute_url-$version"
}

check_test() {
    step "toolchain"
    "${cargo[@]}" --version
    "$RUSTC" --version

    step "formatting and clippy"
    (cd "$crate" && "${cargo[@]}" fmt --check)
    (cd "$crate/bench" && "${cargo[@]}" fmt --check)
    (cd "$crate" && "${cargo[@]}" clippy -j 4 --all-targets -- -D warnings)
    (cd "$crate/bench" && "${cargo[@]}" clippy -j 4 --all-targets -- -D warnings)

    step "cargo test"
    run_tests "$crate" tree

    package_crate
    # Away from the tree, the tests find the corpus through ABSOLUTE_URL_SOURCE_DIR
    # (the case table through ABSOLUTE_URL_CASES); the carried core is compared
    # with the tree's.
    (export ABSOLUTE_URL_SOURCE_DIR="$root" && run_tests "$packaged" packaged)
}

check_readme() {
    package_crate
    step "the rust blocks of the pages, against the tree's crate and the packaged one"
    # A user's project as the crate's page says: the crate by its path,
    # Debian's crates through the page's own .cargo/config.toml (its marked
    # toml block), a cargo home of its own.
    local q run=() dependency
    printf -v q %q "$work"
    for dependency in "$crate" "$packaged"; do
        printf '%s\n' '[package]' 'name = "readme_example"' 'version = "0.0.0"' 'edition = "2021"' \
            'publish = false' '' '[dependencies]' "absolute_url = { path = \"$dependency\" }" '' \
            '[workspace]' >"$work/readme-${#run[@]}.toml"
        run+=(--run rust program "mkdir src .cargo && mv block.rs src/main.rs && cp $q/readme-${#run[@]}.toml Cargo.toml
            cp $q/readme-cargo-config.toml .cargo/config.toml && CARGO_HOME=$q/user-cargo-home ${cargo[*]} run -q")
    done
    /usr/bin/python3 "$root/scripts/readme_check.py" --leg rust --work "$work/readme" \
        --run rust-config script "grep -qx 'directory = \"/usr/share/cargo/registry\"' block.toml
            cp block.toml $q/readme-cargo-config.toml" "${run[@]}"
}

check_bench() {
    step "benchmark"
    if [[ ${ABSOLUTE_URL_BENCH_ROUNDS:-} != 1 ]]; then
        # The figures of the README: pin the run to one core (taskset -c N).
        (cd "$crate/bench" && "${cargo[@]}" bench --bench resolve -- --noplot)
        /usr/bin/python3 "$crate/bench/ratios.py" "$CARGO_TARGET_DIR/criterion"
    else
        # Each contender once, answers checked: it must build and run.
        (cd "$crate/bench" && "${cargo[@]}" bench -j 4 --bench resolve -- --test)
    fi
}

"check_$mode"
step "passed"
