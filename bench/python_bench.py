#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""absolute_url from Python against urllib.parse.urljoin, per reference, on
the link sets of bench/links in the same run, each answer read: the fastest
of several repetitions of each, and how many of urljoin's answers differ.

Usage: python_bench.py [--repeat N] [--json FILE]
(run with an interpreter that has the absolute_url package installed)
"""
import argparse
import json
import sys
import timeit
from pathlib import Path
from urllib.parse import urljoin

import absolute_url

LINKS = Path(__file__).resolve().parent / "links"


def link_set(name):
    """The base and the references of bench/links/NAME.txt."""
    lines = (LINKS / f"{name}.txt").read_text(encoding="utf-8").split("\n")
    if lines[-1] == "":
        lines.pop()
    return lines[0], lines[1:]


def contenders(base, references):
    """Each contender as a function that resolves every reference once and
    reads the last character of each answer, as any user of it does."""
    prepared = absolute_url.Base(base)
    resolve = absolute_url.resolve
    one = prepared.resolve
    return {
        "urllib.parse.urljoin": lambda: [urljoin(base, r)[-1:] for r in references],
        "absolute_url.resolve": lambda: [resolve(r, base)[-1:] for r in references],
        "Base.resolve": lambda: [one(r)[-1:] for r in references],
        "Base.resolve_many": lambda: [a[-1:] for a in prepared.resolve_many(references)],
    }


def measure(round_trip, calls, repeat):
    """The fastest of `repeat` runs, in ns per reference."""
    timer = timeit.Timer(round_trip)
    loops, _ = timer.autorange()
    best = min(timer.repeat(repeat=repeat, number=loops))
    return best / loops / calls * 1e9


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--repeat", type=int, default=7, help="repetitions; the fastest counts")
    parser.add_argument("--json", type=Path, help="also write the figures to this file")
    options = parser.parse_args()

    figures = []
    print(f"Python {sys.version.split()[0]}, absolute_url {absolute_url.__version__}", flush=True)
    print(f"{'inputs':<15} {'contender':<22} {'ns/ref':>9} {'x faster':>9} {'differing':>10}")
    for name in ("realistic", "documentation"):
        base, references = link_set(name)
        runs = contenders(base, references)
        answers = absolute_url.Base(base).resolve_many(references)
        differing = sum(urljoin(base, r) != a for r, a in zip(references, answers))
        urljoin_ns = None
        for contender, round_trip in runs.items():
            ns = measure(round_trip, len(references), options.repeat)
            urljoin_ns = urljoin_ns or ns
            differ = f"{differing}/{len(references)}" if contender.startswith("urllib") else ""
            print(f"{name:<15} {contender:<22} {ns:9.1f} {urljoin_ns / ns:9.1f} {differ:>10}",
                  flush=True)
            figures.append({"set": name, "contender": contender, "ns_per_reference": ns})
    if options.json:
        options.json.write_text(json.dumps(figures, indent=2) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
