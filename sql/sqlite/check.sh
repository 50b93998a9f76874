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
#   readme  the sqlite3 sessions of the pages, then the install section of
#           sql/README.md as written, from the tree (its commands build
#           ./build, install into build/prefix and load the extension by its
#           path there), all through scripts/readme_check.py.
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
    # The sqlite3 sessions of the pages in the shell with the built
    # extension; then the install section of sql/README.md as written, from
    # the tree (its commands build ./build, install into build/prefix and
    # load the extension by its path there).
    printf -v q %q "$extensions"
    printf -v r %q "$root"
    /usr/bin/python3 "$root/scripts/readme_check.py" --leg sqlite --work "$work/readme" \
        --run sqlite session 'sqlite> ' "LD_LIBRARY_PATH=$q sqlite3 -batch :memory: 2>&1" \
        --run sqlite-build script "cd $r && bash -euo pipefail \"\$OLDPWD/block.txt\"" \
        --run sqlite-install script "answer=\$(cd $r && bash -euo pipefail \"\$OLDPWD/block.txt\" | tail -n 1)
            [[ \$answer == http://example.com/dir/img/a.png ]]"
    ;;
esac
