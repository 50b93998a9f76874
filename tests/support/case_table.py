# SPDX-License-Identifier: MIT
"""The project's resolution table, tests/cases.json, as bytes: the one reader
that every Python test and generator of the tree shares."""
import json
import re
from pathlib import Path

CASES = Path(__file__).resolve().parents[1] / "cases.json"
_ESCAPE = re.compile(rb"\\(x[0-9A-Fa-f]{2}|\\)")


def case_bytes(text):
    """A text of the table as bytes: \\xHH is the byte HH, \\\\ a backslash."""

    def one(match):
        code = match.group(1)
        return bytes([int(code[1:], 16)]) if code.startswith(b"x") else b"\\"

    return _ESCAPE.sub(one, text.encode("ascii"))


def rows():
    """(reference, base, expected, status) of every case, in the table's order."""
    groups = json.loads(CASES.read_text(encoding="utf-8"))["groups"]
    return [(case_bytes(c[0]), case_bytes(c[1]), case_bytes(c[2]), c[3])
            for group in groups for c in group["cases"]]
