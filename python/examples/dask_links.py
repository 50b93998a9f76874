#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Links by the billion on Dask: resolves a table of (page URL, reference)
rows, spread over many tab-separated files, on a local cluster of worker
processes, and writes (page, reference, answer) rows out, one file per input
partition.

Each partition is resolved in batches: its rows are grouped by page, and each
page's references go through one Base's resolve_many. A reference that the
page cannot serve is written unchanged (fallback=True), as the C library's
legacy answer is.

Usage: dask_links.py 'INPUT/*.tsv' OUTPUT_DIR [--workers N]
(packages python3-dask python3-distributed, and the absolute_url package)
"""
import argparse
from collections import defaultdict

import dask.bag
import distributed

import absolute_url


def resolve_rows(lines):
    """The (page, reference, answer) lines of one partition's rows."""
    by_page = defaultdict(list)
    for line in lines:
        page, _, reference = line.rstrip("\n").partition("\t")
        by_page[page].append(reference)
    out = []
    for page, references in by_page.items():
        answers = absolute_url.Base(page).resolve_many(references, fallback=True)
        out.extend(f"{page}\t{r}\t{a}" for r, a in zip(references, answers))
    return out


def resolve_files(pattern, output, client):
    """Resolves every row of the files that `pattern` names into `output`;
    returns the names of the files written."""
    # The workers import this file as the driver does (a module a worker
    # cannot import would not unpickle there).
    client.upload_file(__file__)
    rows = dask.bag.read_text(pattern, blocksize=None)  # a partition a file
    answered = rows.map_partitions(resolve_rows)
    return answered.to_textfiles(f"{output}/*.tsv", compute=True, scheduler=client)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("input", help="a glob of tab-separated (page URL, reference) files")
    parser.add_argument("output", help="the folder for the answered files")
    parser.add_argument("--workers", type=int, default=2, help="worker processes")
    options = parser.parse_args()
    with distributed.LocalCluster(n_workers=options.workers, threads_per_worker=1,
                                  processes=True, dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        written = resolve_files(options.input, options.output, client)
    print(f"{len(written)} files written to {options.output}")


if __name__ == "__main__":
    main()
