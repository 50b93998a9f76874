#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Python package as a user installs it, then its tests: a virtual
# environment that sees Debian's packages, and
# `pip install --no-build-isolation ./python` from a copy of the tree, so that
# the build leaves the checkout as it was. No network is needed.
#
# Usage: python_package.sh SOURCE_DIR WORK_DIR [PYTHON]
set -euo pipefail
source_dir=$1
work=$2
python=${3:-/usr/bin/python3}

rm -rf "$work"
mkdir -p "$work/tree"
cp -R "$source_dir/python" "$source_dir/include" "$source_dir/src" "$source_dir/CMakeLists.txt" \
    "$work/tree/"
rm -rf "$work/tree/python/build" "$work/tree/python/"*.egg-info "$work/tree/python/absolute_url/"_native*

"$python" -m venv --system-site-packages "$work/venv"
(cd "$work/tree" && "$work/venv/bin/pip" install --quiet --no-build-isolation --no-index ./python)

# The tests read the project's table from the checkout; they write nothing
# there.
cd "$work"
PYTHONDONTWRITEBYTECODE=1 "$work/venv/bin/python" -m pytest -q -p no:cacheprovider \
    "$source_dir/python/tests"
