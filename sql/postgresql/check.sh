#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the PostgreSQL extension out of tree in BUILD_DIR, installs it into
# BUILD_DIR/dest and runs its pg_regress tests against a throw-away cluster
# that pg_virtualenv makes, runs and drops under BUILD_DIR/tmp, its socket
# there too; the server finds the extension in BUILD_DIR/dest (Debian's
# extension_destdir). Nothing is written outside BUILD_DIR, except as root
# from a folder that postgres cannot reach (root's own home): the installed
# extension and the cluster then lie in a folder under /tmp, removed at exit.
#
#   sql/postgresql/check.sh BUILD_DIR PIC_ARCHIVE TOOL [bench | readme README...]
# (bench: the benchmark instead of the tests; readme: the psql sessions of
# each README named instead)
# Packages: postgresql-15 postgresql-server-dev-15 postgresql-common
# (and for bench: postgresql-plpython3-15)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(mkdir -p "$1" && cd "$1" && pwd)
archive=$(realpath "$2")
tool=$(realpath "$3")
version=15
pg_config=/usr/lib/postgresql/$version/bin/pg_config
make_vars=(-C "$build" -f "$here/Makefile" VPATH="$here" PG_CONFIG="$pg_config" USE_PGXS=1
    ABSOLUTE_URL_LIBRARY="$archive" ABSOLUTE_URL_TOOL="$tool")

# The server runs as postgres, which reads the installed extension and
# writes the cluster and its socket.
served=$build
if [[ $(id -u) -eq 0 ]] && ! runuser -u postgres -- test -x "$build"; then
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
exports=$(nm -D --defined-only "$build/absolute_url.so" | awk '{print $3}' | LC_ALL=C sort | xargs)
if [[ $exports != "Pg_magic_func absolute_url_bytea absolute_url_text pg_finfo_absolute_url_bytea pg_finfo_absolute_url_text" ]] ||
    nm -D --undefined-only "$build/absolute_url.so" | grep absoluteURL; then
    echo "check.sh: the extension exports: $exports" >&2
    exit 1
fi
rm -rf "$build/dest" "$build/tmp" "$build/generated"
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
case ${4:-} in
bench)
    "${cluster[@]}" bash "$here/bench.sh"
    exit
    ;;
readme)
    readmes=()
    for readme in "${@:5}"; do readmes+=("$(realpath "$readme")"); done
    "${cluster[@]}" /usr/bin/python3 "$here/../readme_check.py" "${readmes[@]}" postgresql
    exit
    ;;
esac
if ! PG_REGRESS_DIFF_OPTS=-U3 "${cluster[@]}" make "${make_vars[@]}" installcheck; then
    cat "$build/regression.diffs" >&2 || true
    exit 1
fi
