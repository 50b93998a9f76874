#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints, from a criterion run of the crate's benchmark, the time per
reference of each contender (its fastest sample) and its ratios: per link set,
to Url::join and to the C library's prepared buffer form, and `resolve` to its
floor (the answer's two pieces put together in a new String); per crawl of
pages with a base each, every contender per link against the one-shot call of
the same kind, and making a base per page against two one-shot calls.

Usage: ratios.py CRITERION_DIR   (the target folder's criterion/)
"""
import json
import sys
from pathlib import Path

SETS = ["realistic", "documentation"]
CONTENDERS = ["url_join", "resolve", "floor", "resolve_into", "base_resolve", "base_resolve_into",
              "base_resolve_bytes_into", "c_prepared_into", "vec_resolve", "vec_base_resolve"]
CRAWLS = ["pages_7", "pages_87"]
# Per link, each against the one-shot contender that answers the same way.
PER_LINK = {"resolve": "resolve", "resolve_into": "resolve_into", "base_resolve": "resolve",
            "base_resolve_into": "resolve_into", "base_ref_resolve": "resolve",
            "base_ref_resolve_into": "resolve_into", "vec_resolve": "vec_resolve",
            "vec_base_ref_resolve": "vec_resolve"}
PER_PAGE = ["base_new", "base_ref_new"]


def per_element(root, group, contender):
    run = root / group / contender / "new"
    # The fastest sample: on a shared machine the others measure the neighbours.
    sample = json.loads((run / "sample.json").read_text())
    elements = json.loads((run / "benchmark.json").read_text())["throughput"]["Elements"]
    return min(time / iters for time, iters in zip(sample["times"], sample["iters"])) / elements


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = Path(sys.argv[1])
    print(f"{'links':15}{'contender':25}{'ns/ref':>9}{'x Url::join':>13}{'x C into':>10}")
    for link_set in SETS:
        ns = {c: per_element(root, link_set, c) for c in CONTENDERS}
        for contender in CONTENDERS:
            faster = ns["url_join"] / ns[contender]
            to_c = ns[contender] / ns["c_prepared_into"]
            print(f"{link_set:15}{contender:25}{ns[contender]:9.1f}{faster:12.1f}x{to_c:9.2f}x")
        print(f"{link_set:15}{'resolve / floor':25}{ns['resolve'] / ns['floor']:9.2f}x")
    print(f"\n{'crawl':15}{'contender':25}{'ns/link':>9}{'x one-shot':>12}")
    for crawl in CRAWLS:
        ns = {c: per_element(root, crawl, c) for c in list(PER_LINK) + PER_PAGE}
        for contender, one_shot in PER_LINK.items():
            print(f"{crawl:15}{contender:25}{ns[contender]:9.1f}{ns[contender] / ns[one_shot]:11.2f}x")
        for contender in PER_PAGE:
            to_two = ns[contender] / (2 * ns["resolve"])
            print(f"{crawl:15}{contender + ' (a page)':25}{ns[contender]:9.1f}{to_two:11.2f}x two resolve")
    return 0


if __name__ == "__main__":
    sys.exit(main())
