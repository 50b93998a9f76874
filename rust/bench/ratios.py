#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints, from a criterion run of the crate's benchmark, the time per
reference of each contender (its fastest sample) and its ratios: to Url::join, and (for
Base::resolve_into) to the C library's prepared buffer form.

Usage: ratios.py CRITERION_DIR   (the target folder's criterion/)
"""
import json
import sys
from pathlib import Path

SETS = ["realistic", "documentation"]
CONTENDERS = ["url_join", "resolve", "base_resolve", "base_resolve_into", "base_resolve_bytes_into",
              "c_prepared_into"]


def per_reference(root, link_set, contender):
    run = root / link_set / contender / "new"
    # The fastest sample: on a shared machine the others measure the neighbours.
    sample = json.loads((run / "sample.json").read_text())
    references = json.loads((run / "benchmark.json").read_text())["throughput"]["Elements"]
    return min(time / iters for time, iters in zip(sample["times"], sample["iters"])) / references


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    root = Path(sys.argv[1])
    print(f"{'links':15}{'contender':25}{'ns/ref':>9}{'x Url::join':>13}{'x C into':>10}")
    for link_set in SETS:
        ns = {c: per_reference(root, link_set, c) for c in CONTENDERS}
        for contender in CONTENDERS:
            faster = ns["url_join"] / ns[contender]
            to_c = ns[contender] / ns["c_prepared_into"]
            print(f"{link_set:15}{contender:25}{ns[contender]:9.1f}{faster:12.1f}x{to_c:9.2f}x")
    return 0


if __name__ == "__main__":
    sys.exit(main())
