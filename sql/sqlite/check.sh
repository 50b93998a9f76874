#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The SQLite extension's checks.
#
#   sql/sqlite/check.sh BUILD WORK [test|bench|readme]
#
# BUILD: a native build with the extension (sql/sqlite/absolute_url.so, made
# where SQLite's development files were found when BUILD was configured) and
# the tool; WORK: a scratch folder for the tests.
#   test    the extension's tests, test_sqlite.py, as the CTest test
#           sqlite_extension runs them (the default);
#   bench   a million links through absolute_url and through || (bench.sql);
#   readme  the sqlite3 sessions of README.md and sql/README.md, then the
#           install section of sql/README.md as written, from the tree (its
#           commands build ./build, install into build/prefix and load the
#           extension by its path there).
# Packages: bash scripts/install-deps.sh sqlite.
set -euo pipefail
# shellcheck source=scripts/face-check.sh
source "$(dirname "$0")/../../scripts/face-check.sh"
extensions=$build/sql/sqlite
[[ -f $extensions/absolute_url.so ]] || {
    echo "$0: no $extensions/absolute_url.so: configure $1 again once SQLite's development files are there" >&2
    exit 1
}
case $mode in
test)
    /usr/bin/python3 "$root/sql/sqlite/test_sqlite.py" --extension "$extensions/absolute_url.so" \
        --tool "$tool" --shell "$(command -v sqlite3)" --work "$work/test-work"
    ;;
bench)
    (cd "$extensions" && sqlite3 :memory: <"$root/sql/sqlite/bench.sql")
    ;;
readme)
    /usr/bin/python3 "$root/sql/readme_check.py" "$root/README.md" "$root/sql/README.md" sqlite "$extensions"
    commands=$(sed -n '/^### SQLite: a loadable extension/,/^#/p' "$root/sql/README.md" | sed -n 's/^    //p')
    [[ $(cd "$root" && bash -euo pipefail -c "$commands" | tail -n 1) == http://example.com/dir/img/a.png ]] || {
        echo "$0: the install commands of sql/README.md did not load the installed extension" >&2
        exit 1
    }
    echo "sql/README.md: the install section's commands load the installed extension"
    ;;
esac
