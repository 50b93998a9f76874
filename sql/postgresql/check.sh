#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The PostgreSQL extension's checks.
#
#   sql/postgresql/check.sh BUILD WORK [test|bench|readme]
#
# BUILD: a native build with the position-independent archive
# (sql/libabsolute_url_pic.a: cmake --build BUILD --target absolute_url_pic)
# and the tool; WORK: where the extension is built out of tree, installed
# into WORK/dest, and a throw-away cluster that pg_virtualenv makes, runs and
# drops under WORK/tmp, its socket there too (the server finds the extension
# in WORK/dest, Debian's extension_destdir). Nothing is written outside WORK,
# except as root from a folder that postgres cannot reach (root's own home):
# the installed extension and the cluster then lie in a folder under /tmp,
# removed at exit.
#   test    its exports, then its pg_regress tests (the default);
#   bench   the benchmark against concat() and PL/Python's urljoin;
#   readme  the psql sessions of the pages (scripts/readme_check.py).
# Packages: postgresql-15 postgresql-server-dev-15 postgresql-common
# (and for bench: postgresql-plpython3-15)
set -euo pipefail
# shellcheck source=scripts/face-check.sh
source "$(dirname "$0")/../../scripts/face-check.sh"
here=$root/sql/postgresql
archive=$build/sql/libabsolute_url_pic.a
[[ -f $archive ]] || { echo "$0: no $archive: cmake --build $1 --target absolute_url_pic" >&2; exit 1; }
version=15
pg_config=/usr/lib/postgresql/$version/bin/pg_config
make_vars=(-C "$work" -f "$here/Makefile" VPATH="$here" PG_CONFIG="$pg_config" USE_PGXS=1
    ABSOLUTE_URL_LIBRARY="$archive" ABSOLUTE_URL_TOOL="$tool")

# The server runs as postgres, which reads the installed extension and
# writes the cluster and its socket.
served=$work
if [[ $(id -u) -eq 0 ]] && ! runuser -u postgres -- test -x "$work"; then
    served=$(mktemp -d /tmp/absolute_url_pg.XXXXXX)
    trap 'rm -rf "$served"' EXIT
    chmod 755 "$served"
fi

# Every target made afresh here: through VPATH, make would otherwise take the
# objects of a build in the source folder (make -C sql/postgresql) for this
# one's, and then miss the bitcode it installs.
make -B "${make_vars[@]}"
# The extension exports its entry points alone, and asks the process for none
# of the library's functions, which another copy loaded there would answer.
exports=$(nm -D --defined-only "$work/absolute_url.so" | awk '{print $3}' | LC_ALL=C sort | xargs)
if [[ $exports != "Pg_magic_func absolute_url_bytea absolute_url_text pg_finfo_absolute_url_bytea pg_finfo_absolute_url_text" ]] ||
    nm -D --undefined-only "$work/absolute_url.so" | grep absoluteURL; then
    echo "check.sh: the extension exports: $exports" >&2
    exit 1
fi
rm -rf "$work/dest" "$work/tmp" "$work/generated"
make "${make_vars[@]}" install DESTDIR="$served/dest"
mkdir -p "$served/tmp"
if [[ $(id -u) -eq 0 ]]; then
    chown postgres: "$served/tmp"
fi
lib=$served/dest/usr/lib/postgresql/$version/lib
# The cluster made and psql run in C.UTF-8 whatever the caller's locale: a
# UTF8 server, the expected outputs' column widths, messages in English.
cluster=(env LC_ALL=C.UTF-8 TMPDIR="$served/tmp" pg_virtualenv -t -v "$version" -o "extension_destdir=$served/dest"
    -o "dynamic_library_path=$lib:\$libdir" -o "unix_socket_directories=$served/tmp")
case $mode in
bench)
    "${cluster[@]}" bash "$here/bench.sh"
    exit
    ;;
readme)
    # Each session in a database of its own, as a reader starts it: what one
    # creates (the extension) is not there for the next; psql names its input
    # before each message, which a session does not show.
    # shellcheck disable=SC2016 # the session's shell expands them
    "${cluster[@]}" /usr/bin/python3 "$root/scripts/readme_check.py" --leg postgresql --work "$work/readme" \
        --run postgresql session '=> ' 'db=readme_session_$README_BLOCK && createdb "$db"
            psql -X -A -t -q -v VERBOSITY=default -d "$db" 2>&1 | sed "s/^psql:<stdin>:[0-9]*: //"
            dropdb "$db"'
    exit
    ;;
esac
if ! PG_REGRESS_DIFF_OPTS=-U3 "${cluster[@]}" make "${make_vars[@]}" installcheck; then
    cat "$work/regression.diffs" >&2 || true
    exit 1
fi
