#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""absolute_url from Python against urllib.parse.urljoin, per reference, on
the link sets of bench/links in the same run, each answer read: the fastest
of several repetitions of each, and how many of urljoin's answers differ;
beside them the floor, the base's directory and the reference joined by `+`.
Then a crawler's pages: 4,096 pages of distinct bases, each with 7 or 87
links, one-shot calls against a Base made for each page, and what making a
Base costs against a one-shot call.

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


PAGES = 4096


def directory(base):
    """What the base lends a relative path: up to its last '/' before any '?'."""
    path = base.partition("?")[0]
    return path[:path.rfind("/") + 1]


def contenders(base, references):
    """Each contender as a function that resolves every reference once and
    reads the last character of each answer, as any user of it does."""
    prepared = absolute_url.Base(base)
    resolve = absolute_url.resolve
    one = prepared.resolve
    lent = directory(base)
    return {
        "urllib.parse.urljoin": lambda: [urljoin(base, r)[-1:] for r in references],
        "floor (directory + r)": lambda: [(lent + r)[-1:] for r in references],
        "absolute_url.resolve": lambda: [resolve(r, base)[-1:] for r in references],
        "Base.resolve": lambda: [one(r)[-1:] for r in references],
        "Base.resolve_many": lambda: [a[-1:] for a in prepared.resolve_many(references)],
    }


def pages(base, references, links):
    """PAGES pages of distinct bases (the set's base with a directory of its
    own a page), each with `links` of the set's references."""
    lent = directory(base)
    leaf = base[len(lent):]
    page_links = [references[i % len(references)] for i in range(links)]
    return [(f"{lent}{page}/{leaf}", page_links) for page in range(PAGES)]


def page_contenders(crawl):
    """A crawler's contenders, each page's links answered and read."""
    resolve = absolute_url.resolve
    Base = absolute_url.Base

    def one_shot():
        return [[resolve(r, page)[-1:] for r in links] for page, links in crawl]

    def base_per_page():
        out = []
        for page, links in crawl:
            base = Base(page)
            out.append([base.resolve(r)[-1:] for r in links])
        return out

    def base_many_per_page():
        return [[a[-1:] for a in Base(page).resolve_many(links)] for page, links in crawl]

    return {
        "resolve(r, page)": one_shot,
        "Base(page).resolve": base_per_page,
        "Base(page).resolve_many": base_many_per_page,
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

    print(f"\n{PAGES:,} pages of distinct bases, per link")
    print(f"{'links a page':<22} {'contender':<24} {'ns/link':>9} {'x one-shot':>10}")
    for name, links in (("realistic", 7), ("documentation", 87)):
        base, references = link_set(name)
        crawl = pages(base, references, links)
        one_shot_ns = None
        for contender, round_trip in page_contenders(crawl).items():
            ns = measure(round_trip, PAGES * links, options.repeat)
            one_shot_ns = one_shot_ns or ns
            print(f"{name + f' ({links})':<22} {contender:<24} {ns:9.1f} {one_shot_ns / ns:10.2f}",
                  flush=True)
            figures.append({"set": name, "links_a_page": links, "contender": contender,
                            "ns_per_link": ns})

    # What making a Base costs, against the one-shot call it saves.
    base, references = link_set("realistic")
    crawl = pages(base, references, 1)
    Base = absolute_url.Base
    resolve = absolute_url.resolve
    made_ns = measure(lambda: [Base(page) for page, _ in crawl], PAGES, options.repeat)
    call_ns = measure(lambda: [resolve(links[0], page) for page, links in crawl], PAGES,
                      options.repeat)
    print(f"\nmaking a Base: {made_ns:.1f} ns, a one-shot call: {call_ns:.1f} ns "
          f"({made_ns / call_ns:.2f} calls)")
    figures.append({"contender": "Base(page)", "ns": made_ns})
    figures.append({"contender": "resolve(r, page), unread", "ns": call_ns})
    if options.json:
        options.json.write_text(json.dumps(figures, indent=2) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
