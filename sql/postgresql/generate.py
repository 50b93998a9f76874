# SPDX-License-Identifier: MIT
"""Writes the rows that the pg_regress tests load, with the native tool's
answers where they are compared with it.

  cases.csv    the project's case table: reference, base, answer as bytea
               literals, the outcome, whether all three are text (UTF-8
               without NUL), and the message where the base cannot lend
  corpus.csv   the fuzz corpus: reference, base, the tool's answer (the
               reference where the base cannot lend), its outcome and the
               message
  million.csv  a million generated links: number, reference, the tool's
               answer against the base that the number picks (page_of())

Usage: generate.py --tool absolute-url --source TOP_DIR --out DIR
"""
import argparse
import csv
import random
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path[:0] = [str(ROOT / "tests" / "support"), str(ROOT / "sql")]
import case_table  # noqa: E402
from unlent_message import unlent_message  # noqa: E402

# The bases of the generated links, picked by number % 8; the tests' page_of()
# holds the same list.
BASES = ["http://example.com/dir/page.html", "https://docs.example.org/a/b/index.html?q=/x",
         "HTTP://H/", "rel/dir/", "/abs/only", "", "ftp://f/é/ü?", "x:y"]
PARTS = ["a", "img", "..", ".", "index.html", "?q=1", "#f", "/", "//", ":", "::", "é", "€",
         "http://", "HTTPS://", "x+y://", "%20", "' ", "\t", "\\", "\"", "long-segment/" * 4]


def bytea(data):
    return "\\x" + data.hex()


def is_text(data):
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return b"\0" not in data


def tool_answers(tool, base, references):
    """The tool's answers (the reference itself where the base cannot lend)
    and its outcome for each: Ok, NoScheme or NoHost."""
    run = subprocess.run([tool, "-0", "--", base], input=b"".join(r + b"\0" for r in references),
                         capture_output=True, check=False)
    if run.returncode not in (0, 1):
        raise SystemExit(f"{tool} failed: {run.stderr.decode(errors='replace')}")
    answers = run.stdout.split(b"\0")[:-1]
    assert len(answers) == len(references)
    return answers, run.stderr


def message(tool, outcome, reference):
    return "" if outcome == "Ok" else unlent_message(tool, reference)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    source, out = Path(args.source), Path(args.out)
    out.mkdir(parents=True, exist_ok=True)

    with open(out / "cases.csv", "w", newline="") as file:
        writer = csv.writer(file)
        for reference, base, expected, status in case_table.rows():
            writer.writerow([bytea(reference), bytea(base), bytea(expected), status,
                             "t" if all(map(is_text, (reference, base, expected))) else "f",
                             message(args.tool, status, reference)])

    with open(out / "corpus.csv", "w", newline="") as file:
        writer = csv.writer(file)
        for path in sorted((source / "fuzz" / "corpus").iterdir()):
            reference, _, rest = path.read_bytes().partition(b"\0")
            base = rest.partition(b"\0")[0]
            (answer,), stderr = tool_answers(args.tool, base, [reference])
            outcome = "Ok" if not stderr else "NoScheme" if b"no scheme" in stderr else "NoHost"
            writer.writerow([path.name, bytea(reference), bytea(base), bytea(answer), outcome,
                             message(args.tool, outcome, reference)])

    rng = random.Random(1)
    references = ["".join(rng.choice(PARTS) for _ in range(rng.randrange(0, 5)))
                  for _ in range(1_000_000)]
    answers = [""] * len(references)
    for which, base in enumerate(BASES):
        numbers = range(which, len(references), len(BASES))
        got, _ = tool_answers(args.tool, base.encode(), [references[i].encode() for i in numbers])
        for i, answer in zip(numbers, got):
            answers[i] = answer.decode()
    with open(out / "million.csv", "w", newline="") as file:
        writer = csv.writer(file)
        writer.writerows(zip(range(len(references)), references, answers))


if __name__ == "__main__":
    main()
