# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2034 # its variables are the sourcing script's
# The contract every face's check keeps, sourced by each FACE/check.sh:
#
#   FACE/check.sh BUILD WORK [test|bench|readme]
#
# BUILD: a native build with the tool, which the checks compare with; WORK: a
# scratch folder, where the check writes everything. Sets mode (test by
# default), root (the tree), build, work, tool and cases (exported as
# ABSOLUTE_URL_CASES), or stops with the usage.
usage() {
    echo "usage: $0 BUILD WORK [test|bench|readme]" >&2
    exit 2
}
[[ $# -ge 2 && $# -le 3 ]] || usage
mode=${3:-test}
[[ $mode == test || $mode == bench || $mode == readme ]] || usage
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
work=$(cd "$2" && pwd)
tool=$build/tool/absolute-url
[[ -x $tool ]] || {
    echo "$0: no tool at $tool: build $1 first" >&2
    exit 1
}
# The case table that every face's tests read, as the build writes it from
# tests/cases.json; a test that cannot find it fails.
cases=$build/tests/cases.tsv
[[ -f $cases ]] || {
    echo "$0: no case table at $cases: configure $1 again" >&2
    exit 1
}
export ABSOLUTE_URL_CASES=$cases
