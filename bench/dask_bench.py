#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Links per second of the Dask example (python/examples/dask_links.py) on a
local cluster of 1, 2 and 4 worker processes, beside one process resolving
the same rows with no engine, on generated (page URL, reference) files.

Usage: dask_bench.py [--rows N] [--files N]
(packages python3-dask python3-distributed, and the absolute_url package)
"""
import argparse
import random
import sys
import tempfile
import time
from pathlib import Path

import distributed

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "python" / "examples"))
import dask_links  # noqa: E402

REFERENCES = Path(__file__).resolve().parent / "links" / "documentation.txt"


def generate(folder, rows, files):
    references = REFERENCES.read_text(encoding="utf-8").split("\n")[1:-1]
    rng = random.Random(3)
    for f in range(files):
        with open(folder / f"part{f:03}.tsv", "w", encoding="utf-8") as out:
            for _ in range(rows // files):
                page = f"https://docs{rng.randrange(100)}.example.org/project/{rng.randrange(50)}/os.html"
                out.write(f"{page}\t{rng.choice(references)}\n")


def one_process(folder):
    """The rows answered by the example's own partition function, file by
    file, in this process."""
    count = 0
    for path in sorted(folder.glob("*.tsv")):
        with open(path, encoding="utf-8") as rows:
            count += sum(text.count("\n") for text in dask_links.resolve_rows(rows))
    return count


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rows", type=int, default=1_000_000)
    parser.add_argument("--files", type=int, default=40)
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        folder = Path(scratch)
        (folder / "in").mkdir()
        generate(folder / "in", options.rows, options.files)
        rows = (options.rows // options.files) * options.files
        start = time.perf_counter()
        assert one_process(folder / "in") == rows
        print(f"{'one process, no engine':<28} {rows / (time.perf_counter() - start):>12,.0f} links/s",
              flush=True)
        for workers in (1, 2, 4):
            with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                          dashboard_address=None) as cluster, \
                    distributed.Client(cluster) as client:
                client.wait_for_workers(workers)
                start = time.perf_counter()
                dask_links.resolve_files(str(folder / "in" / "*.tsv"), str(folder / f"out{workers}"),
                                         client)
                seconds = time.perf_counter() - start
            print(f"{f'Dask, {workers} worker processes':<28} {rows / seconds:>12,.0f} links/s",
                  flush=True)


if __name__ == "__main__":
    main()
