#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draws the README's chart: one bar per contender on the realistic and the
documentation-shaped links, ns per call (from the benchmark's JSON) and
instructions per call (from instructions.sh), on log scales, the floor marked.

Usage: chart.py --timings BENCH.json [--instructions INSTRUCTIONS.txt] --out CHART.svg
(needs python3-matplotlib)
"""
import argparse
import json
from pathlib import Path

import matplotlib

matplotlib.use("svg")
import matplotlib.pyplot as plt  # noqa: E402 (the backend comes first)

LINKS = Path(__file__).resolve().parent / "links"
SETS = [("realistic", "realistic pairs (7)"), ("documentation", "documentation links (200)")]
COLOURS = {"realistic": "#3b6ea8", "documentation": "#e08a2c"}
# Contenders in the order shown, with their labels.
CONTENDERS = [
    ("floor", "floor (strlen, malloc, memcpy)"),
    ("absoluteURL", "absoluteURL"),
    ("prepared_into_buffer", "prepared base, into buffer"),
    ("prepared_allocating", "prepared base, allocating"),
    ("one_shot_into_buffer", "one-shot, into buffer"),
    ("uriparser_preparsed", "uriparser, base pre-parsed"),
    ("uriparser_per_call", "uriparser, base per call"),
    ("boost_url_preparsed", "Boost.URL, base pre-parsed"),
    ("boost_url_per_call", "Boost.URL, base per call"),
    ("curl_url", "curl URL API"),
]


def references_in(name):
    lines = (LINKS / f"{name}.txt").read_text(encoding="utf-8").split("\n")
    return len(lines) - 2 if lines[-1] == "" else len(lines) - 1


def timings(path):
    """ns per call of "set/contender": the fastest repetition."""
    runs = json.loads(path.read_text(encoding="utf-8"))["benchmarks"]
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    best = {}
    for run in runs:
        if run.get("run_type") != "iteration":
            continue
        name = run["run_name"] if "run_name" in run else run["name"]
        ns = run["real_time"] * scale[run.get("time_unit", "ns")]
        best[name] = min(ns, best.get(name, ns))
    calls = {name: references_in(name) for name, _ in SETS}
    return {name: ns / calls[name.split("/")[0]] for name, ns in best.items()
            if name.split("/")[0] in calls}


def instructions(path):
    """Instructions per call of "set/contender", from instructions.sh's table."""
    counts = {}
    for line in path.read_text(encoding="utf-8").splitlines()[1:]:
        fields = line.split()
        if len(fields) >= 2:
            counts[fields[0]] = float(fields[1])
    return counts


def panel(axes, figures, unit):
    present = [(key, label) for key, label in CONTENDERS
               if any(f"{s}/{key}" in figures for s, _ in SETS)]
    height = 0.38
    for offset, (set_name, set_label) in enumerate(SETS):
        colour = COLOURS[set_name]
        rows = [(i, figures.get(f"{set_name}/{key}")) for i, (key, _) in enumerate(present)]
        rows = [(i, value) for i, value in rows if value]
        axes.barh([i + (offset - 0.5) * height for i, _ in rows], [v for _, v in rows],
                  height=height, color=colour, label=set_label)
        for i, value in rows:
            axes.text(value * 1.08, i + (offset - 0.5) * height, f"{value:,.0f}",
                      va="center", fontsize=7)
        floor = figures.get(f"{set_name}/floor")
        if floor:
            axes.axvline(floor, color=colour, linestyle="--", linewidth=0.9)
    axes.set_yticks(range(len(present)), [label for _, label in present])
    axes.invert_yaxis()
    axes.set_xscale("log")
    axes.set_xlabel(f"{unit} per call (log scale; dashed: the floor)")
    axes.grid(axis="x", which="major", linewidth=0.4, alpha=0.5)
    axes.margins(x=0.15)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--timings", type=Path, required=True)
    parser.add_argument("--instructions", type=Path)
    parser.add_argument("--out", type=Path, required=True)
    options = parser.parse_args()

    panels = [(timings(options.timings), "ns")]
    if options.instructions:
        panels.append((instructions(options.instructions), "instructions"))
    plt.rcParams["svg.hashsalt"] = "absolute_url"  # the same file for the same figures
    plt.rcParams["svg.fonttype"] = "none"
    figure, axes = plt.subplots(1, len(panels), figsize=(6.2 * len(panels), 4.6), squeeze=False)
    for column, (figures, unit) in enumerate(panels):
        panel(axes[0][column], figures, unit)
        if column > 0:
            axes[0][column].tick_params(labelleft=False)
    handles, labels = axes[0][0].get_legend_handles_labels()
    figure.suptitle("Resolving one reference: absolute_url and its peers", fontsize=11)
    figure.legend(handles, labels, loc="upper center", ncol=2, fontsize=8, frameon=False,
                  bbox_to_anchor=(0.5, 0.94))
    figure.tight_layout(rect=(0, 0, 1, 0.9))
    figure.savefig(options.out, metadata={"Date": None})


if __name__ == "__main__":
    main()
