#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the README's examples, so that they cannot go stale: each C and C++
block is compiled against the build's library and run, its output compared
with the text block after it; each line of a Python or JavaScript block
whose comment shows a value is evaluated and compared with it (or must raise
or throw what the comment names); a Java block is run as a source file with
the build's jar (BUILD_DIR/java/absolute-url.jar) and its output compared with
the text block after it; each `$ command` of a console block is run
in a scratch folder, with the build's tool on PATH, and its output compared
with the lines under it. A Python program that is a part of the saved-page
recipe, python/examples/page_links.py, is checked to be that part (the
README or a face's page must show one; the recipe has its own test). The
documents of README_FILES beside the README (CONTRIBUTING.md, the
benchmarks' page, each face's page) are checked the same way, and every
relative link of them all (a file, a heading's anchor) must lead somewhere;
those of LINKS_ONLY have their links checked alone (their blocks run in
their face's own check). The README's table of differences from urljoin and
new URL is checked against the build's tool, Python's urljoin and node's
URL, and so is every table of a page that shows some of those columns.

Usage: readme_check.py README BUILD_DIR PYTHON [PACKAGE_DIR]
  PYTHON: an interpreter with the absolute_url package installed
  PACKAGE_DIR: the assembled npm package (build-wasm/npm), for the JavaScript block
"""
import json
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

FENCE = re.compile(r"^```(\w*)\n(.*?)^```\n", re.M | re.S)
HEADING = re.compile(r"^#{1,6} +(.+?) *#*$", re.M)
LINK = re.compile(r"\]\(([^)\s]+)\)")
# The recipe that the README or a page shows a part of.
RECIPE = Path("python/examples/page_links.py")
# The documents beside the README whose blocks run here too, from the
# README's folder.
README_FILES = ["CONTRIBUTING.md", "bench/README.md", "python/README.md", "js/README.md", "go/README.md",
                "java/README.md", "rust/README.md", "sql/README.md"]
# Pages whose blocks run in their face's own check (lua/check.sh).
LINKS_ONLY = ["lua/README.md"]


def blocks(text):
    return [(m.group(1), m.group(2)) for m in FENCE.finditer(text)]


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


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=120, check=False, **kwargs)


def check_compiled(kind, source, expected, root, build, work):
    suffix, compiler, standard = {"c": (".c", "cc", "-std=c99"), "cpp": (".cpp", "c++", "-std=c++17")}[kind]
    path = work / f"example{suffix}"
    path.write_text(source, encoding="utf-8")
    library = next(build.glob("libabsolute_url.*"))
    binary = work / f"example-{kind}"
    built = run([compiler, standard, "-Wall", "-Wextra", "-Werror", f"-I{root / 'include'}", str(path),
                 str(library), "-o", str(binary)])
    if built.returncode != 0:
        return [f"{kind} example does not build: {built.stderr}"]
    got = run([str(binary)], cwd=work)
    if expected is not None and got.stdout != expected:
        return [f"{kind} example printed {got.stdout!r}, the README shows {expected!r}"]
    return [] if got.returncode == 0 else [f"{kind} example exited {got.returncode}"]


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
            failures.append(f"{code}: raised {error!r}, the README shows {shown!r}")
        continue
    if shown.startswith("raises ") or not shown.startswith(repr(value)):
        failures.append(f"{code}: {value!r}, the README shows {shown!r}")
print(json.dumps(failures))
'''

JS_RUNNER = r'''
const { inspect } = require("node:util");
const lines = JSON.parse(require("node:fs").readFileSync(0, "utf8"));
const failures = [];
const scope = {};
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
        failures.push(`${code}: threw ${error}, the README shows ${shown}`);
      continue;
    }
    let ok;
    if (value instanceof Uint8Array) {
      const of = shown.match(/ of (\S+)$/);
      ok = shown.startsWith(`Uint8Array(${value.length})`) && of && new TextDecoder().decode(value) === of[1];
    } else {
      ok = !shown.startsWith("throws ") && shown.startsWith(inspect(value, { breakLength: Infinity }));
    }
    if (!ok) failures.push(`${code}: ${inspect(value)}, the README shows ${shown}`);
  }
  console.log(JSON.stringify(failures));
})();
'''


def commented(source, mark):
    """(code, shown value or None) of each line of an example."""
    rows = []
    for line in source.splitlines():
        if not line.strip():
            continue
        code, _, comment = line.partition(f" {mark} ")
        rows.append((code.strip(), comment.strip() if comment else None))
    return rows


def check_python(source, python, work, root):
    rows = commented(source, "#")
    recipe = (root / RECIPE).read_text(encoding="utf-8")
    if source in recipe:
        # The part of the recipe shown: the file runs under its own test.
        return [] if "absolute_url." in source else [f"the part of {RECIPE} shown never calls the splice"]
    if any(line[:1].isspace() for line in source.splitlines()):
        # A program rather than a session (the Dask example): saved as a file
        # and run as a user runs it (its worker processes import that file
        # again), in a folder that holds the links/*.tsv it reads; it must
        # write every answer, each row ending with LF, so that the files put
        # one after another keep their rows apart.
        (work / "links").mkdir(exist_ok=True)
        (work / "links" / "a.tsv").write_text("http://h/d/p\timg/a.png\nxx\t//a\n", encoding="utf-8")
        (work / "links" / "b.tsv").write_text("https://o/q\t/r\n", encoding="utf-8")
        program = work / "readme_program.py"
        program.write_text(source, encoding="utf-8")
        got = run([python, str(program)], cwd=work)
        answers = sorted((work / "answered").glob("*.tsv"))
        written = "".join(path.read_text(encoding="utf-8") for path in answers)
        if got.returncode != 0 or written != ("http://h/d/p\timg/a.png\thttp://h/d/img/a.png\n"
                                              "xx\t//a\t//a\nhttps://o/q\t/r\thttps://o/r\n"):
            return [f"Python program: status {got.returncode}, wrote {written!r}: {got.stderr[-2000:]}"]
        return []
    got = run([python, "-c", PY_RUNNER], input=json.dumps(rows))
    if got.returncode != 0:
        return [f"Python example: {got.stderr}"]
    return json.loads(got.stdout)


def check_js(source, package, work):
    imports = [line for line in source.splitlines() if line.startswith("import ")]
    body = "\n".join(line for line in source.splitlines() if not line.startswith("import "))
    index = (Path(package).resolve() / "index.mjs").as_uri()
    runner = work / "runner.cjs"
    runner.write_text(JS_RUNNER, encoding="utf-8")
    got = run(["node", str(runner), index], input=json.dumps(commented(body, "//")))
    if got.returncode != 0 or not imports:
        return [f"JavaScript example: {got.stderr or 'no import line'}"]
    return json.loads(got.stdout)


def check_java(source, expected, build, work):
    jar = build / "java" / "absolute-url.jar"
    if not jar.is_file():
        return [f"Java example: no {jar} (configure with -DABSOLUTE_URL_JAVA=ON)"]
    name = re.search(r"public class (\w+)", source).group(1)
    path = work / f"{name}.java"
    path.write_text(source, encoding="utf-8")
    got = run(["java", "-cp", str(jar), str(path)], cwd=work)
    if got.returncode != 0 or got.stdout != expected:
        return [f"Java example printed {got.stdout!r}, the README shows {expected!r}: {got.stderr}"]
    return []


def check_console(source, build, work):
    failures = []
    steps = []
    for line in source.splitlines():
        if line.startswith("$ "):
            steps.append([line[2:], []])
        elif steps:
            steps[-1][1].append(line)
    env = dict(os.environ, PATH=f"{build / 'tool'}{os.pathsep}{os.environ['PATH']}", LC_ALL="C")
    for command, lines in steps:
        got = run(["bash", "-c", command], cwd=work, env=env)
        expected = "".join(f"{line}\n" for line in lines)
        if got.stdout != expected:
            failures.append(f"$ {command}\n  printed {got.stdout!r}\n  the README shows {expected!r}")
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


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__, file=sys.stderr)
        return 2
    # The interpreter by its own path (a venv's python is a link that must stay one).
    python = os.path.abspath(sys.argv[3]) if os.sep in sys.argv[3] else sys.argv[3]
    readme, build = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    package = sys.argv[4] if len(sys.argv) == 5 else None
    root = readme.parent
    documents = [readme] + [root / name for name in README_FILES]
    failures = [f"no {path.relative_to(root)}" for path in documents if not path.is_file()]
    documents = [path for path in documents if path.is_file()]
    for name in LINKS_ONLY:
        if (root / name).is_file():
            failures += check_links(root / name, (root / name).read_text(encoding="utf-8"))
    checked = []
    with tempfile.TemporaryDirectory() as scratch:
        work = Path(scratch)
        for document in documents:
            text = document.read_text(encoding="utf-8")
            failures += check_links(document, text)
            found = blocks(text)
            for i, (kind, source) in enumerate(found):
                following = found[i + 1] if i + 1 < len(found) and found[i + 1][0] == "text" else None
                if kind in ("c", "cpp"):
                    failures += check_compiled(kind, source, following and following[1], root, build, work)
                elif kind == "python":
                    failures += check_python(source, python, work, root)
                elif kind == "js" and package:
                    failures += check_js(source, package, work)
                elif kind == "java":
                    failures += check_java(source, following and following[1], build, work)
                elif kind == "console":
                    failures += check_console(source, build, work)
                else:
                    continue
                checked.append(f"{document.relative_to(root)}: {kind}")
    if DIFFERENCES not in readme.read_text(encoding="utf-8").splitlines():
        failures.append(f"{readme.name}: no table of differences ({DIFFERENCES})")
    for document in documents:
        failures += check_differences(document.read_text(encoding="utf-8"), build, python,
                                      str(document.relative_to(root)))
    recipe = (root / RECIPE).read_text(encoding="utf-8")
    if not any(kind == "python" and source in recipe
               for document in documents for kind, source in blocks(document.read_text(encoding="utf-8"))):
        failures.append(f"no document shows a part of {RECIPE}")
    for failure in failures:
        print("FAIL", failure)
    print(f"examples checked: {', '.join(checked)}; {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
