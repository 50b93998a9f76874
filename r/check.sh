#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds, checks and tests the R package with Debian's R, offline, all of it
# inside WORK: the source tarball (r/build.sh), R CMD check on it with every
# compiler warning an error, its testthat tests against the tree's case table
# and the native tool (a skipped test fails here), and the symbols the module
# exports; or the benchmark once; or the README's commands as written.
#
#   r/check.sh BUILD WORK [test]   BUILD: a native build with tool/absolute-url
#   r/check.sh BUILD WORK bench    the benchmark against xml2::url_absolute()
#   r/check.sh BUILD WORK readme   r/README.md's commands, and the r blocks of the
#                                  pages against their output (scripts/readme_check.py)
set -euo pipefail

# shellcheck source=scripts/face-check.sh
source "$(dirname "$0")/../scripts/face-check.sh"
here=$root/r
# The package is installed into WORK alone, whatever R's own library holds.
library="$work/lib"
mkdir -p "$library"
export R_LIBS="$library" R_LIBS_USER="$work/no-user-library"
# One locale for R's printing and its tests, whatever the caller's.
export LC_ALL=C.UTF-8
export ABSOLUTE_URL_NATIVE_TOOL="$tool" ABSOLUTE_URL_SOURCE_DIR="$root" ABSOLUTE_URL_NO_SKIPS=1
# Every warning of the compilers an error, in the face's C and in the splice.
cat >"$work/Makevars" <<'MAKEVARS'
CFLAGS = -g -O2 -Wall -Wextra -Werror
CXX17FLAGS = -g -O2 -Wall -Wextra -Werror
MAKEVARS
export R_MAKEVARS_USER="$work/Makevars"

step() { printf '\n-- r: %s\n' "$*"; }

version=$(sed -n 's/^Version: //p' "$here/DESCRIPTION")
tarball="$work/absoluteurl_$version.tar.gz"

case $mode in
test)
    step "R $(Rscript -e 'cat(format(getRversion()))')"
    step "the source tarball"
    bash "$here/build.sh" "$work"
    step "R CMD check"
    rm -rf "$work/absoluteurl.Rcheck"
    (cd "$work" && R CMD check --no-manual "$tarball")
    checked="$work/absoluteurl.Rcheck"
    # A NOTE or WARNING fails the check too.
    if ! grep -qx 'Status: OK' "$checked/00check.log"; then
        echo "$0: R CMD check did not end with Status: OK" >&2
        exit 1
    fi
    step "testthat's summary: nothing failed, warned or skipped"
    summary=$(grep -E '^\[ FAIL [0-9]+ \| WARN [0-9]+ \| SKIP [0-9]+ \| PASS [0-9]+ \]$' "$checked/tests/testthat.Rout" | tail -n 1)
    echo "$summary"
    [[ $summary =~ ^\[\ FAIL\ 0\ \|\ WARN\ 0\ \|\ SKIP\ 0\ \|\ PASS\ [1-9][0-9]*\ \]$ ]] || {
        echo "$0: tests failed, warned or were skipped" >&2
        exit 1
    }
    step "the module exports its init function alone"
    exported=$(nm -D --defined-only "$checked/absoluteurl/libs/absoluteurl.so" | awk '{ print $3 }')
    echo "$exported"
    [[ $exported == R_init_absoluteurl ]] || {
        echo "$0: the module exports more than R_init_absoluteurl" >&2
        exit 1
    }
    ;;
bench)
    [[ -f $tarball ]] || bash "$here/build.sh" "$work"
    R CMD INSTALL "$tarball"
    # ABSOLUTE_URL_BENCH_ROUNDS=1: each contender once (CI); the README's figures
    # are the fastest of 5, pinned to one core (taskset -c N).
    Rscript "$here/bench/bench.R" "$root/bench/links" "${ABSOLUTE_URL_BENCH_ROUNDS:-5}"
    ;;
readme)
    # r/README.md's install commands (its sh block), from the top of the tree;
    # then each r block prints the text block after it, as R's console shows
    # it (R pads printed vectors with blanks, which the documents leave out).
    step "the sh and r blocks of the pages"
    printf -v q %q "$root"
    /usr/bin/python3 "$root/scripts/readme_check.py" --leg r --work "$work/readme" \
        --run r-install script "cd $q && bash -euo pipefail \"\$OLDPWD/block.sh\"" \
        --run r program "Rscript -e 'source(commandArgs(TRUE)[1], echo = FALSE, print.eval = TRUE)' block.R 2>&1 |
            sed 's/ *\$//'"
    ;;
esac
step "passed"
