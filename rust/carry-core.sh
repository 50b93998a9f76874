#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts into CRATE_DIR/csrc/ the library's sources that a packaged crate
# compiles, away from the tree: the status forms (src/resolve.cpp), the
# headers of src/ and include/, and the licence. Only packaging runs it; in
# the tree, build.rs compiles the core where it stands.
#
#   rust/carry-core.sh CRATE_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
csrc="${1:?usage: $0 CRATE_DIR}/csrc"
rm -rf "$csrc"
mkdir -p "$csrc/src" "$csrc/include"
cp "$root/LICENSE" "$csrc/"
cp "$root/src/resolve.cpp" "$root"/src/*.h "$csrc/src/"
cp "$root"/include/*.h "$csrc/include/"
