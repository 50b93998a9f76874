#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Python package as users get it, then its tests, each way with no
# network:
#   1. from the checkout: `pip install --no-build-isolation ./python` in a
#      virtual environment that sees Debian's packages, from a copy of the
#      tree, so that the build leaves the checkout as it was;
#   2. as published: `python3 -m build` makes an sdist and, from that sdist
#      alone, a wheel; the sdist is then installed into a fresh environment
#      in a folder away from any checkout.
# The first run's tests go under CPython's debug allocator, which fills new
# blocks and guards both ends of each: a write past an answer's block, or a
# byte of it left unwritten, fails there. The copy of the tree is a git
# checkout of its own, which neither the install nor the build may leave
# anything in that git does not ignore.
#
# Usage: python_package.sh SOURCE_DIR WORK_DIR [PYTHON]
set -euo pipefail
source_dir=$1
work=$2
python=${3:-/usr/bin/python3}

rm -rf "$work"
mkdir -p "$work/tree"
cp -R "$source_dir/python" "$source_dir/include" "$source_dir/src" "$source_dir/LICENSE" \
    "$source_dir/.gitignore" "$work/tree/"
rm -rf "$work/tree/python/build" "$work/tree/python/dist" "$work/tree/python/"*.egg-info \
    "$work/tree/python/absolute_url/"_native*
git -C "$work/tree" init --quiet
git -C "$work/tree" add --all
git -C "$work/tree" -c user.name=test -c user.email=test@localhost commit --quiet -m tree
left_behind() {
    local left
    # Ignored files count too: a step leaves only what it was asked for ($2).
    left=$(git -C "$work/tree" status --porcelain --ignored | grep -vx "!! ${2:-}" || true)
    if [[ -n $left ]]; then
        printf '%s left this behind in the checkout:\n%s\n' "$1" "$left" >&2
        exit 1
    fi
}

# The tests read the project's table from the checkout; they write nothing
# there. A test skipped for want of a package says why; with
# ABSOLUTE_URL_NO_SKIPS=1 (CI) a skip fails the run.
run_tests() {
    local log="$work/pytest.log"
    (cd "$work" && env "${@:2}" PYTHONDONTWRITEBYTECODE=1 "$1/bin/python" -m pytest -q -rs \
        -p no:cacheprovider -W ignore::DeprecationWarning "$source_dir/python/tests") | tee "$log"
    if [[ ${ABSOLUTE_URL_NO_SKIPS:-} == 1 ]] && grep -q '^SKIPPED' "$log"; then
        echo "python_package.sh: tests were skipped" >&2
        exit 1
    fi
}

"$python" -m venv --system-site-packages "$work/venv"
(cd "$work/tree" && "$work/venv/bin/pip" install --quiet --no-build-isolation --no-index ./python)
left_behind "pip install ./python"
run_tests "$work/venv" PYTHONMALLOC=debug

# The sdist carries the library's sources; the wheel is built from it. Built
# as the README says, into python/dist/ (which git ignores).
(cd "$work/tree" && "$python" -m build --no-isolation python) >"$work/build.log" 2>&1 ||
    { cat "$work/build.log"; exit 1; }
left_behind "python3 -m build --no-isolation python" python/dist/
mv "$work/tree/python/dist" "$work/dist"
version=$(sed -n 's/^#define ABSOLUTE_URL_VERSION "\(.*\)"$/\1/p' "$source_dir/include/absolute_url_version.h")
sdist="$work/dist/absolute_url-$version.tar.gz"
listing=$(tar -tzf "$sdist")
grep -qx "absolute_url-$version/csrc/src/resolve.cpp" <<<"$listing" ||
    { echo "the sdist lacks the library's sources" >&2; exit 1; }
grep -qx "absolute_url-$version/src/exports.map" <<<"$listing" ||
    { echo "the sdist lacks the module's export list" >&2; exit 1; }
ls "$work/dist/absolute_url-$version-"*.whl >/dev/null

mkdir -p "$work/away"
"$python" -m venv --system-site-packages "$work/away/venv"
(cd "$work/away" && "$work/away/venv/bin/pip" install --quiet --no-build-isolation --no-index "$sdist")
run_tests "$work/away/venv"
