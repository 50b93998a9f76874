# SPDX-License-Identifier: MIT
"""The message that names a reference its base cannot serve, for the SQL
tests to compare with: the native tool's, which it takes from the library
(absoluteURLMessage) as the extensions do, so that the tests hold no reading
of its rule of their own.
"""
import subprocess

PREFIX = "absolute-url: "


def unlent_message(tool, reference):
    """The library's message for bytes `reference`, a network-path or an
    absolute-path reference, which the base "x" cannot serve."""
    if b"\0" in reference:
        # A record of lines, then; one CR before its LF would be dropped.
        assert b"\n" not in reference and not reference.endswith(b"\r"), reference[:40]
        command, record = [tool, "--", "x"], reference + b"\n"
    else:
        command, record = [tool, "-0", "--", "x"], reference + b"\0"
    run = subprocess.run(command, input=record, capture_output=True, check=False)
    line = run.stderr.decode("utf-8")
    assert run.returncode == 1 and line.startswith(PREFIX) and line.count("\n") == 1, run
    return line[len(PREFIX):-1]
