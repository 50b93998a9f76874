# SPDX-License-Identifier: MIT
"""Runs the SQL sessions of the README and of the extensions' page, so that
they cannot go stale: each `sql` block whose lines start with `sqlite> ` is
fed to the sqlite3 shell with the built extension on the library path, each
whose lines start with `=> ` to psql (in the cluster that the environment
names, as pg_virtualenv sets it up), and what they print is compared with the
lines under the commands. Every document named must hold a session of the
kind.

Usage: readme_check.py README... sqlite EXTENSION_DIR
       readme_check.py README... postgresql
"""
import os
import re
import subprocess
import sys
from pathlib import Path

FENCE = re.compile(r"^```sql\n(.*?)^```\n", re.M | re.S)
PROMPTS = {"sqlite": "sqlite> ", "postgresql": "=> "}


def sessions(text, prompt):
    """(commands, expected output) of each block of the prompt's kind."""
    found = []
    for block in FENCE.findall(text):
        lines = block.splitlines()
        if not lines or not lines[0].startswith(prompt):
            continue
        commands = [line[len(prompt):] for line in lines if line.startswith(prompt)]
        shown = [line for line in lines if not line.startswith(prompt)]
        found.append((commands, shown))
    return found


def run(kind, commands, extension_dir, number):
    script = "".join(f"{command}\n" for command in commands)
    if kind == "sqlite":
        environment = dict(os.environ, LD_LIBRARY_PATH=extension_dir)
        command = ["sqlite3", "-batch", ":memory:"]
    else:
        # Each session in a database of its own, as a reader starts it: what
        # one creates (the extension) is not there for the next.
        environment = dict(os.environ)
        database = f"readme_session_{number}"
        subprocess.run(["createdb", database], check=True, timeout=120)
        command = ["psql", "-X", "-A", "-t", "-q", "-v", "VERBOSITY=default", "-d", database]
    got = subprocess.run(command, input=script, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True, env=environment, timeout=120, check=False)
    if kind == "postgresql":
        subprocess.run(["dropdb", database], check=True, timeout=120)
    # psql names its input before each message, which a session does not show.
    return [re.sub(r"^psql:<stdin>:\d+: ", "", line) for line in got.stdout.splitlines()]


def main():
    at = next((i for i, argument in enumerate(sys.argv) if i >= 2 and argument in PROMPTS), None)
    if at is None or (sys.argv[at] == "sqlite") != (len(sys.argv) == at + 2) or len(sys.argv) > at + 2:
        print(__doc__, file=sys.stderr)
        return 2
    kind = sys.argv[at]
    extension_dir = str(Path(sys.argv[at + 1]).resolve()) if kind == "sqlite" else None
    found, missing = [], []
    for readme in sys.argv[1:at]:
        held = sessions(Path(readme).read_text(encoding="utf-8"), PROMPTS[kind])
        found += held
        if not held:
            missing.append(readme)
    failures = 0
    for number, (commands, shown) in enumerate(found):
        got = run(kind, commands, extension_dir, number)
        if got != shown:
            failures += 1
            print(f"FAIL {kind} session {commands!r}\n  printed {got!r}\n  the README shows {shown!r}")
    print(f"{len(found) - failures} passed, {failures} failed")
    for readme in missing:
        print(f"FAIL no {kind} session in {readme}")
    if missing:
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
