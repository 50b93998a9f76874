# SPDX-License-Identifier: MIT
"""The project's resolution table as bytes, from the TSV that the build writes
from tests/cases.json and ABSOLUTE_URL_CASES names: the one reader that every
Python test and generator of the tree shares."""
import os
import re

_LINE = re.compile(r"((?:[0-9a-f]{2})*)\t((?:[0-9a-f]{2})*)\t((?:[0-9a-f]{2})*)\t(Ok|NoScheme|NoHost)\t([01])")


def rows():
    """(reference, base, expected, status) of every case, in the table's order."""
    path = os.environ.get("ABSOLUTE_URL_CASES")
    if not path:
        raise RuntimeError("ABSOLUTE_URL_CASES names the case table that a CMake build writes (BUILD/tests/cases.tsv)")
    with open(path, encoding="ascii") as table:
        fields = [_LINE.fullmatch(line).groups() for line in table.read().splitlines()]
    return [(bytes.fromhex(r), bytes.fromhex(b), bytes.fromhex(e), status) for r, b, e, status, _ in fields]
