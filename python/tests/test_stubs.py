# SPDX-License-Identifier: MIT
"""The type stubs say what the module does: mypy (Debian's) accepts every
line that runs, and refuses every line that fails at run time, each marked
`# type: ignore` (an ignore that is not needed is itself an error)."""
import importlib.util
import subprocess
import sys

import pytest

CASES = '''
import absolute_url

text: str = absolute_url.resolve("a", "http://h/")
data: bytes = absolute_url.resolve(b"a", bytearray(b"http://h/"), fallback=True)
base = absolute_url.Base("http://h/d/f")
same: str = base.text
one: str = base.resolve("a")
many: list[str] = base.resolve_many(["a", "/b"])
raw = absolute_url.Base(memoryview(b"http://h/"))
raw_text: bytes = raw.text
raw_one: bytes = raw.resolve(bytearray(b"a"))
raw_many: list[bytes] = raw.resolve_many([b"a", memoryview(b"b")])
equal: bool = base == absolute_url.Base("x") and hash(base) == hash(base)
try:
    absolute_url.resolve("//a", "xx")
except absolute_url.NoSchemeError as error:
    reference = error.reference
version: str = absolute_url.__version__
named: str = absolute_url.resolve(reference="a", base="http://h/")
former: bytes = absolute_url.resolve(url=b"a", base=b"http://h/", fallback=True)
named_one: str = base.resolve(reference="a") + base.resolve(url="a")
named_many: list[bytes] = raw.resolve_many(references=[b"a"]) + raw.resolve_many(urls=[b"a"])
rows: list[str] = absolute_url.resolve_pairs([("http://h/", "a")], fallback=True)
raw_rows: list[bytes] = absolute_url.resolve_pairs(iter([(b"http://h/", bytearray(b"a"))]))

absolute_url.resolve("a", b"http://h/")  # type: ignore
base.resolve(b"a")  # type: ignore
raw.resolve("a")  # type: ignore
wrong: bytes = base.resolve("a")  # type: ignore
base.resolve_many([b"a"])  # type: ignore
absolute_url.Base(3)  # type: ignore
absolute_url.resolve("a", "b", fallbak=True)  # type: ignore
absolute_url.resolve("a", "b", True)  # type: ignore
absolute_url.resolve("a", url="b", base="h")  # type: ignore
absolute_url.resolve(url="a", base=b"h")  # type: ignore
base.resolve_many(url=["a"])  # type: ignore
absolute_url.resolve_pairs([("http://h/", b"a")])  # type: ignore
absolute_url.Base("http://h/", text="x")  # type: ignore
'''


@pytest.mark.skipif(importlib.util.find_spec("mypy") is None, reason="mypy is not installed (Debian's package mypy)")
def test_the_stubs_under_mypy(tmp_path):
    source = tmp_path / "cases.py"
    source.write_text(CASES, encoding="utf-8")
    run = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--warn-unused-ignores", "--no-incremental",
         "--cache-dir", str(tmp_path / "cache"), str(source)],
        capture_output=True, text=True, timeout=300, check=False)
    assert run.returncode == 0, run.stdout + run.stderr
