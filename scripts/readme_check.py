#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the examples of the README and of every face's page, so that they
cannot go stale: the one runner that every leg's README check goes through.

A block that a check runs carries a marker, an HTML comment (unseen on the
rendered page) on the line before its fence, or before the blank line above
an indented block:

    <!-- readme-check: NAME -->

NAME says how it runs; NAMES lists each with the leg whose check runs it.
One rule for a skip: every fenced block of a language that runs (RUNNABLE)
carries a marker, every marker names a NAME, and a check runs every block
of each name of its leg, wherever it lies in PAGES; a block that cannot run
fails (a tool missing too). The shown output of a block is the `text`
block after it (prose may lie between, no other block).

Usage: readme_check.py --leg LEG [--work WORK] [--pages BUILD PYTHON] [--run NAME STYLE ARG...]...

Each run saves the block as block.EXT (EXT from its fence's language) in a
folder of its own (under WORK, which is emptied first, or a temporary one),
where its commands start, and runs it by STYLE; commands run in bash with
-e and pipefail, the block's number in README_BLOCK:
  program COMMAND   COMMAND must succeed and print the shown output;
  script COMMAND    COMMAND must succeed (it checks what it needs itself);
  console SETUP     each `$ command` of the block, after SETUP, must succeed
                    and print the lines under it;
  session PROMPT COMMAND
                    the lines that start with PROMPT, less it, go to
                    COMMAND's input, which must print the other lines;
  python PYTHON     each line of a Python session whose comment shows a
                    value is evaluated by PYTHON and compared with it (or
                    must raise what the comment names);
  js PACKAGE_DIR    so for JavaScript, with the npm package assembled there.
A name given twice runs its blocks once for each; names run in the order
given, each name's blocks in the order of PAGES.

--pages (the readme leg): every relative link of PAGES (a file, a heading's
anchor) must lead somewhere, and the README's table of differences from
urljoin and new URL, and every table of a page that shows some of those
columns, is checked against BUILD's tool, PYTHON's urljoin and node's URL.
"""
import itertools
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PAGES = ["README.md", "CONTRIBUTING.md", "bench/README.md", "python/README.md", "js/README.md", "go/README.md",
         "java/README.md", "rust/README.md", "sql/README.md", "lua/README.md", "r/README.md"]
# Each name a marker may give, with the leg that runs its blocks.
NAMES = {
    "c": "readme", "cpp": "readme", "tool": "readme", "python": "readme", "python-program": "readme",
    "python-recipe": "readme", "js": "readme", "java": "readme",
    "go": "go", "rust-config": "rust", "rust": "rust", "lua": "lua", "lua-console": "lua",
    "lua-nginx": "lua", "r-install": "r", "r": "r", "sqlite": "sqlite", "sqlite-build": "sqlite", "sqlite-install": "sqlite",
    "postgresql": "postgresql", "maven-install": "java", "cmake-subproject": "install",
}
# The languages of a fenced block that is an example to run: such a block
# without a marker fails.
RUNNABLE = {"c", "cpp", "console", "python", "js", "java", "go", "rust", "lua", "r", "sh", "sql"}
EXTENSIONS = {"python": "py", "js": "mjs", "rust": "rs", "r": "R", "console": "sh", "nginx": "conf", None: "txt"}
STYLES = {"program": 1, "script": 1, "console": 1, "session": 2, "python": 1, "js": 1}

FENCE = re.compile(r"^```(\w*)\n(.*?)^```\n", re.M | re.S)
MARKER = re.compile(r"^<!-- readme-check: ([\w-]+) -->$")
HEADING = re.compile(r"^#{1,6} +(.+?) *#*$", re.M)
LINK = re.compile(r"\]\(([^)\s]+)\)")


class Block:
    def __init__(self, page, line, language, text, name):
        # language: the fence's, or None for an indented block
        self.page, self.line, self.language, self.text, self.name = page, line, language, text, name
        self.shown = None  # the text block after it

    def __str__(self):
        kind = "indented" if self.language is None else self.language
        return f"{self.page}:{self.line} ({kind} block, {self.name or 'unmarked'})"


def blocks(page, text):
    """The fenced blocks of a page and the marked indented ones, in order,
    and what is wrong with its markers."""
    lines = text.splitlines(keepends=True)
    offsets = list(itertools.accumulate((len(line) for line in lines), initial=0))
    found, failures, name, i = [], [], None, 0
    while i < len(lines):
        marker = MARKER.match(lines[i].rstrip("\n"))
        fence = FENCE.match(text, offsets[i]) if lines[i].startswith("```") else None
        if marker and name is None:
            name, i = marker.group(1), i + 1
            continue
        if fence:
            found.append(Block(page, i + 1, fence.group(1), fence.group(2), name))
            name, i = None, i + fence.group(0).count("\n")
            continue
        if name is not None:
            # A marked indented block, after the blank line under its marker.
            at = i
            while at < len(lines) and not lines[at].strip():
                at += 1
            body = list(itertools.takewhile(lambda line: line.startswith("    "), lines[at:]))
            if at > i and body:
                found.append(Block(page, at + 1, None, "".join(line[4:] for line in body), name))
                name, i = None, at + len(body)
                continue
            failures.append(f"{page}:{i}: the marker {name} is not right before a block")
            name = None
        i += 1
    for block in found:
        if block.name is not None and block.name not in NAMES:
            failures.append(f"{block}: no check runs the name {block.name}")
        elif block.name is None and block.language in RUNNABLE:
            failures.append(f"{block}: an example no check runs (mark it <!-- readme-check: NAME -->)")
    fences = [block for block in found if block.language is not None]
    for block, after in zip(fences, fences[1:]):
        if after.language == "text":
            block.shown = after.text
    return found, failures


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=600, check=False, **kwargs)


def shell(command, folder, number, setup=None, **kwargs):
    """COMMAND's run by bash with -e and pipefail; a `$ command` of a console
    block after its SETUP, with pipefail alone, as a user's shell runs it."""
    env = dict(os.environ, README_BLOCK=str(number))
    script = command if setup is None else f"{setup}\nset +e\n{command}"
    return run(["bash", "-o", "pipefail", "-c", f"set -e\n{script}"], cwd=folder, env=env, **kwargs)


def said(got):
    return f"status {got.returncode}, printed {got.stdout!r}, and on standard error {got.stderr[-3000:]!r}"


def check_program(block, command, folder, number):
    if block.shown is None:
        return [f"{block}: no text block after it shows its output"]
    got = shell(command, folder, number)
    if got.returncode != 0 or got.stdout != block.shown:
        return [f"{block}: {said(got)}; the page shows {block.shown!r}"]
    return []


def check_script(block, command, folder, number):
    got = shell(command, folder, number)
    return [] if got.returncode == 0 else [f"{block}: {said(got)}"]


def check_console(block, setup, folder, number):
    failures, steps = [], []
    for line in block.text.splitlines():
        if line.startswith("$ "):
            steps.append([line[2:], []])
        elif steps:
            steps[-1][1].append(line)
    if not steps:
        return [f"{block}: no `$ command` in it"]
    for command, lines in steps:
        got = shell(command, folder, number, setup)
        expected = "".join(f"{line}\n" for line in lines)
        if got.returncode != 0 or got.stdout != expected:
            failures.append(f"{block}: $ {command}\n  {said(got)}\n  the page shows {expected!r}")
    return failures


def check_session(block, prompt, command, folder, number):
    lines = block.text.splitlines()
    if not lines or not lines[0].startswith(prompt):
        return [f"{block}: not a session whose lines start with {prompt!r}"]
    script = "".join(f"{line[len(prompt):]}\n" for line in lines if line.startswith(prompt))
    expected = "".join(f"{line}\n" for line in lines if not line.startswith(prompt))
    got = shell(command, folder, number, input=script)
    if got.stdout != expected:
        return [f"{block}: {said(got)}; the page shows {expected!r}"]
    return []


PY_RUNNER = r'''
import json, sys
lines = json.load(sys.stdin)
scope, failures = {}, []
for code, shown in lines:
    if shown is None:
        exec(code, scope)
        continue
    try:
        value = eval(code, scope)
    except Exception as error:
        if not (shown.startswith("raises ") and type(error).__name__ in shown):
            failures.append(f"{code}: raised {error!r}, the page shows {shown!r}")
        continue
    if shown.startswith("raises ") or not shown.startswith(repr(value)):
        failures.append(f"{code}: {value!r}, the page shows {shown!r}")
print(json.dumps(failures))
'''

JS_RUNNER = r'''
const { inspect } = require("node:util");
const lines = JSON.parse(require("node:fs").readFileSync(0, "utf8"));
const failures = [];
(async () => {
  const api = await import(process.argv[2]);
  Object.assign(globalThis, api);
  for (const [code, shown] of lines) {
    if (shown === null) {
      // Declarations become globals, so that later lines see them.
      (0, eval)(code.replace(/^(const|let) /, "var "));
      continue;
    }
    let value;
    try {
      value = (0, eval)(code.replace(/;$/, ""));
    } catch (error) {
      if (!(shown.startsWith("throws ") && shown.includes(error.name) && shown.includes(error.code ?? "")))
        failures.push(`${code}: threw ${error}, the page shows ${shown}`);
      continue;
    }
    let ok;
    if (value instanceof Uint8Array) {
      const of = shown.match(/ of (\S+)$/);
      ok = shown.startsWith(`Uint8Array(${value.length})`) && of && new TextDecoder().decode(value) === of[1];
    } else {
      ok = !shown.startsWith("throws ") && shown.startsWith(inspect(value, { breakLength: Infinity }));
    }
    if (!ok) failures.push(`${code}: ${inspect(value)}, the page shows ${shown}`);
  }
  console.log(JSON.stringify(failures));
})();
'''


def commented(source, mark):
    """(code, shown value or None) of each line of a session."""
    rows = []
    for line in source.splitlines():
        if not line.strip():
            continue
        code, _, comment = line.partition(f" {mark} ")
        rows.append((code.strip(), comment.strip() if comment else None))
    return rows


def check_python(block, python, folder, number):
    # The interpreter by its own path (a venv's python is a link that must stay one).
    python = os.path.abspath(python) if os.sep in python else python
    rows = commented(block.text, "#")
    if not any(shown for _, shown in rows):
        return [f"{block}: a session that shows no value"]
    got = run([python, "-c", PY_RUNNER], input=json.dumps(rows), cwd=folder)
    if got.returncode != 0:
        return [f"{block}: {got.stderr}"]
    return [f"{block}: {failure}" for failure in json.loads(got.stdout)]


def check_js(block, package, folder, number):
    source = block.text.splitlines()
    imports = [line for line in source if line.startswith("import ")]
    body = "\n".join(line for line in source if not line.startswith("import "))
    index = (Path(package).resolve() / "index.mjs")
    if not index.is_file():
        return [f"{block}: no {index}: assemble the npm package first"]
    runner = folder / "runner.cjs"
    runner.write_text(JS_RUNNER, encoding="utf-8")
    got = run(["node", str(runner), index.as_uri()], input=json.dumps(commented(body, "//")), cwd=folder)
    if got.returncode != 0 or not imports:
        return [f"{block}: {got.stderr or 'no import line'}"]
    return [f"{block}: {failure}" for failure in json.loads(got.stdout)]


CHECKS = {"program": check_program, "script": check_script, "console": check_console, "session": check_session,
          "python": check_python, "js": check_js}


def anchors(text):
    """The anchors of a Markdown file's headings, as GitHub makes them:
    lower case, punctuation dropped, spaces as hyphens, repeats numbered."""
    seen, found = {}, set()
    for heading in HEADING.findall(FENCE.sub("", text)):
        slug = re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        found.add(slug if count == 0 else f"{slug}-{count}")
    return found


def check_links(path, text):
    """Every link to a file of the tree, and to a heading in it, resolves."""
    failures, name = [], os.path.relpath(path)
    for target in LINK.findall(FENCE.sub("", text)):
        if re.match(r"[a-z][a-z0-9+.-]*:", target):
            continue  # an address elsewhere: not ours to check
        name, _, anchor = target.partition("#")
        linked = (path.parent / name).resolve() if name else path
        if not linked.exists():
            failures.append(f"{name}: link to {target}: no such file")
        elif anchor and (linked.suffix != ".md" or anchor not in anchors(linked.read_text(encoding="utf-8"))):
            failures.append(f"{name}: link to {target}: no such heading")
    return failures


DIFFERENCES = "| reference | base | the splice | `urljoin` | `new URL(...).href` |"
# A table of differences starts so; a page's shows some of the columns after.
DIFFERENCES_START = "| reference | base | the splice |"
URLJOIN = "import json, sys, urllib.parse; print(json.dumps([urllib.parse.urljoin(b, r) for r, b in json.load(sys.stdin)]))"
NEW_URL = """const rows = JSON.parse(require("node:fs").readFileSync(0, "utf8"));
console.log(JSON.stringify(rows.map(([r, b]) => { try { return new URL(r, b).href; } catch (e) { return e.name; } })));"""


def check_differences(text, build, python, name):
    """Each table of differences from urljoin and new URL: each answer
    shown, the splice's by the build's tool, the others by Python and node."""
    failures = []
    for i, line in enumerate(text.splitlines()):
        if line.startswith(DIFFERENCES_START):
            failures += check_difference_table(text.splitlines()[i:], build, python, name)
    return failures


def check_difference_table(lines, build, python, name):
    header = [cell.strip() for cell in lines[0].strip("|").split("|")]
    resolvers = {"`urljoin`": [python, "-c", URLJOIN], "`new URL(...).href`": ["node", "-e", NEW_URL]}
    unknown = [cell for cell in header[3:] if cell not in resolvers]
    if unknown:
        return [f"{name}: differences: no resolver for the column {unknown[0]}"]
    rows = []
    for line in lines[2:]:
        if not line.startswith("|"):
            break
        cells = [cell.strip() for cell in line.strip("|").split("|")]
        shown = [re.match(r"`([^`]*)`", cell) for cell in cells]
        rows.append([m.group(1) if m else cell for m, cell in zip(shown, cells)])
    failures = []
    if len(rows) < 2:
        return [f"{name}: differences: a table with fewer than two rows"]
    pairs = [["" if reference == "(empty)" else reference, base] for reference, base, *_ in rows]
    for (reference, base), row in zip(pairs, rows):
        got = run([str(build / "tool" / "absolute-url"), "-q", base, reference])
        answer = "fails" if got.returncode == 1 else got.stdout.rstrip("\n")
        if ("fails" if row[2].startswith("fails") else row[2]) != answer:
            failures.append(f"{name}: differences: {reference!r} against {base!r} is {answer!r}, "
                            f"the table shows {row[2]!r}")
    for column, command in ((column, resolvers[cell]) for column, cell in enumerate(header) if column >= 3):
        got = run(command, input=json.dumps(pairs))
        answers = json.loads(got.stdout) if got.returncode == 0 else [got.stderr] * len(rows)
        for (reference, base), row, answer in zip(pairs, rows, answers):
            if row[column] != answer:
                failures.append(f"{name}: differences: {command[0]} answers {answer!r} for {reference!r} against {base!r}, "
                                f"the table shows {row[column]!r}")
    return failures


def check_pages(texts, build, python):
    failures = []
    for page, text in texts.items():
        failures += check_links(ROOT / page, text)
        failures += check_differences(text, build, python, page)
    if DIFFERENCES not in texts["README.md"].splitlines():
        failures.append(f"README.md: no table of differences ({DIFFERENCES})")
    return failures


def arguments(argv):
    """(leg, pages' BUILD and PYTHON or None, work folder or None,
    [(name, style, args)]), or None."""
    leg, pages, work, runs, i = None, None, None, [], 0
    while i < len(argv):
        if argv[i] == "--leg" and i + 1 < len(argv):
            leg, i = argv[i + 1], i + 2
        elif argv[i] == "--work" and i + 1 < len(argv):
            work, i = Path(argv[i + 1]).resolve(), i + 2
        elif argv[i] == "--pages" and i + 2 < len(argv):
            # The interpreter by its own path (a venv's python is a link that must stay one).
            python = os.path.abspath(argv[i + 2]) if os.sep in argv[i + 2] else argv[i + 2]
            pages, i = (Path(argv[i + 1]).resolve(), python), i + 3
        elif argv[i] == "--run" and i + 2 < len(argv) and argv[i + 2] in STYLES:
            count = STYLES[argv[i + 2]]
            if i + 3 + count > len(argv):
                return None
            runs.append((argv[i + 1], argv[i + 2], argv[i + 3:i + 3 + count]))
            i += 3 + count
        else:
            return None
    return (leg, pages, work, runs) if leg in set(NAMES.values()) else None


def main():
    parsed = arguments(sys.argv[1:])
    if parsed is None:
        print(__doc__, file=sys.stderr)
        return 2
    leg, pages, work, runs = parsed
    texts = {page: (ROOT / page).read_text(encoding="utf-8") for page in PAGES if (ROOT / page).is_file()}
    failures = [f"no {page}" for page in PAGES if page not in texts]
    found = []
    for page, text in texts.items():
        held, wrong = blocks(page, text)
        found += held
        failures += wrong
    ours = sorted(name for name, owner in NAMES.items() if owner == leg)
    given = {name for name, _, _ in runs}
    failures += [f"the {leg} check gives no run for the name {name}" for name in ours if name not in given]
    failures += [f"the name {name} is not the {leg} leg's" for name in sorted(given) if NAMES.get(name) != leg]
    failures += [f"no block is marked {name}" for name in ours if not any(b.name == name for b in found)]
    if pages:
        failures += check_pages(texts, *pages)
    checked = 0
    if work is not None:
        shutil.rmtree(work, ignore_errors=True)
        work.mkdir(parents=True)
    with tempfile.TemporaryDirectory(dir=work) as scratch:
        for name, style, args in runs:
            for block in (block for block in found if block.name == name):
                checked += 1
                folder = Path(scratch) / f"{checked:03d}-{name}"
                folder.mkdir()
                extension = EXTENSIONS.get(block.language, block.language)
                (folder / f"block.{extension}").write_text(block.text, encoding="utf-8")
                try:
                    failed = CHECKS[style](block, *args, folder, checked)
                except (OSError, subprocess.SubprocessError) as error:
                    failed = [f"{block}: cannot run: {error}"]
                print(f"{'FAIL' if failed else 'ok  '} {block} by {style}")
                failures += failed
    for failure in failures:
        print("FAIL", failure)
    print(f"the {leg} check: {checked} blocks run; {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
