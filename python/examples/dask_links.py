#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Links by the billion on Dask: resolves a table of (page URL, reference)
rows, spread over many tab-separated files, on a local cluster of worker
processes, and writes (page, reference, answer) rows out, one file per input
partition, every row ending with LF.

Each partition is resolved by absolute_url.resolve_pairs, which prepares each
page once; a plain script without Dask uses the same function. A reference
that the page cannot serve is written unchanged (fallback=True), as the C
library's legacy answer is.

Usage: dask_links.py 'INPUT/*.tsv' OUTPUT_DIR [--workers N]
(packages python3-dask python3-distributed, and the absolute_url package)
"""
import argparse
import tempfile

import dask.bag
import distributed

import absolute_url


def resolve_rows(lines):
    """The (page, reference, answer) rows of one partition's (page, reference)
    lines, as one text with LF after every row (Dask puts a line break only
    between the elements it writes, so the partition is one element)."""
    pairs = [line.rstrip("\n").partition("\t")[::2] for line in lines]
    answers = absolute_url.resolve_pairs(pairs, fallback=True)
    return ["".join(f"{page}\t{reference}\t{answer}\n"
                    for (page, reference), answer in zip(pairs, answers))]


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
    # The workers' scratch files (their locks among them) go in a folder of
    # the run's own, removed with it.
    with tempfile.TemporaryDirectory(prefix="dask-") as scratch, \
            distributed.LocalCluster(n_workers=options.workers, threads_per_worker=1,
                                     processes=True, dashboard_address=None,
                                     local_directory=scratch) as cluster, \
            distributed.Client(cluster) as client:
        written = resolve_files(options.input, options.output, client)
    print(f"{len(written)} files written to {options.output}")


if __name__ == "__main__":
    main()
