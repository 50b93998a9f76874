# SPDX-License-Identifier: MIT
"""The Dask example on a real local cluster of two worker processes: every
answer it writes is the plain module's, every row ends with LF, it runs as a
saved script, and a Base pickled to a worker answers there as here."""
import importlib.util
import random
import subprocess
import sys
from pathlib import Path

import pytest

import absolute_url

pytestmark = pytest.mark.skipif(
    importlib.util.find_spec("dask") is None or importlib.util.find_spec("distributed") is None,
    reason="Dask is not installed (Debian's packages python3-dask python3-distributed)")

EXAMPLES = Path(__file__).resolve().parents[1] / "examples"
REFERENCES = ["a.html", "/x", "//cdn.example.net/x.js", "../up", "#f", "", "::b", "https://o/x",
              "é/ü", "?q=1"]
PAGES = ["https://site{}.example/docs/{}/p.html", "site{}/{}/p", "//h{}/{}/x?q/y"]


def _generated(folder, files=8, rows=500):
    rng = random.Random(7)
    expected = {}
    for f in range(files):
        with open(folder / f"part{f}.tsv", "w", encoding="utf-8") as out:
            for _ in range(rows):
                page = rng.choice(PAGES).format(rng.randrange(30), rng.randrange(5))
                reference = rng.choice(REFERENCES)
                out.write(f"{page}\t{reference}\n")
                expected[(page, reference)] = absolute_url.resolve(reference, page, fallback=True)
    return expected


def test_the_example_on_a_two_process_cluster(tmp_path):
    import distributed

    sys.path.insert(0, str(EXAMPLES))
    try:
        import dask_links
    finally:
        sys.path.remove(str(EXAMPLES))
    (tmp_path / "in").mkdir()
    expected = _generated(tmp_path / "in")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None,
                                  local_directory=str(tmp_path / "scratch")) as cluster, \
            distributed.Client(cluster) as client:
        written = dask_links.resolve_files(str(tmp_path / "in" / "*.tsv"), str(tmp_path / "out"),
                                           client)
        # A Base crosses to a worker process by pickle and answers there.
        base = absolute_url.Base("http://example.com/dir/page.html")
        assert client.submit(lambda b, r: b.resolve(r), base, "img/a.png").result() \
            == "http://example.com/dir/img/a.png"
        assert client.submit(lambda b: b, base).result() == base
    assert len(written) == 8
    _expect_rows(written, expected, 8 * 500)


def _expect_rows(written, expected, count):
    """The files hold `count` rows, each ending with LF, so that files put
    one after another (cat) keep their rows apart; each answer is right."""
    texts = [Path(path).read_text(encoding="utf-8") for path in written]
    assert all(text.endswith("\n") for text in texts if text)
    rows = [line.split("\t") for line in "".join(texts).split("\n")[:-1]]
    assert len(rows) == count
    for page, reference, answer in rows:
        assert answer == expected[(page, reference)], (page, reference)


def test_the_example_as_a_saved_script(tmp_path):
    # Run as a user saves and runs it: its worker processes import the file
    # again, which only its __main__ guard makes safe. An empty input file
    # gives an empty output file, not an empty row.
    (tmp_path / "in").mkdir()
    expected = _generated(tmp_path / "in", files=3, rows=40)
    (tmp_path / "in" / "part9.tsv").write_text("", encoding="utf-8")
    run = subprocess.run(
        [sys.executable, str(EXAMPLES / "dask_links.py"), str(tmp_path / "in" / "*.tsv"),
         str(tmp_path / "out"), "--workers", "2"],
        capture_output=True, text=True, timeout=240, cwd=tmp_path)
    assert run.returncode == 0, run.stderr[-4000:]
    assert run.stdout == f"4 files written to {tmp_path / 'out'}\n"
    written = sorted((tmp_path / "out").glob("*.tsv"))
    assert len(written) == 4 and written[-1].read_text(encoding="utf-8") == ""
    _expect_rows(written, expected, 3 * 40)
