#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages from the tracked files of this tree, in a copy
# under OUT_DIR (dpkg-buildpackage writes its results beside the tree it
# builds). With --check, also runs lintian over them, installs them (root, or
# sudo), runs debian/tests against the installed files and purges them again.
#
#   scripts/debian-packages.sh [--check] OUT_DIR
# Packages: scripts/install-deps.sh debian (build-essential cmake debhelper
# dh-python python3-all-dev python3-setuptools), and for --check debian-check
# (also lintian pkg-config man-db).
set -euo pipefail
check=
if [[ ${1:-} == --check ]]; then
    check=1
    shift
fi
[[ $# -eq 1 ]] || { echo "usage: $0 [--check] OUT_DIR" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "$1" && cd "$1" && pwd)

rm -rf "$out/absolute-url" "$out"/*.deb "$out"/*.buildinfo "$out"/*.changes
mkdir -p "$out/absolute-url"
(cd "$top" && git ls-files -z | xargs -0 cp --parents -t "$out/absolute-url")
(cd "$out/absolute-url" && dpkg-buildpackage -us -uc -b)
ls "$out"/*.deb
[[ -n $check ]] || exit 0

# No warning or error may stand. Its scratch files go under OUT_DIR; as root
# (CI, a container) it is told that this is meant, which it would warn about.
root_ok=()
[[ $(id -u) -ne 0 ]] || root_ok=(--allow-root)
mkdir -p "$out/tmp"
TMPDIR="$out/tmp" lintian "${root_ok[@]}" --fail-on warning,error "$out"/*.changes
rm -rf "$out/tmp"

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
# The packages by name: the -dbgsym packages beside them stay out.
packages=(libabsolute-url1 libabsolute-url-dev absolute-url python3-absolute-url
    libsqlite3-mod-absolute-url postgresql-15-absolute-url lua-absolute-url)
debs=()
for package in "${packages[@]}"; do
    debs+=("$out/${package}_"*.deb)
done
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${debs[@]}"
trap '"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y "${packages[@]}"' EXIT
for test in build-examples tool python-module sqlite-module postgresql-extension lua-module; do
    scratch=$(mktemp -d -p "$out")
    # The system's own programs, as autopkgtest gives them (not a python3 or
    # cc that a user's PATH puts first).
    (cd "$top" && PATH=/usr/sbin:/usr/bin:/sbin:/bin AUTOPKGTEST_TMP="$scratch" "debian/tests/$test")
    rm -rf "$scratch"
done
