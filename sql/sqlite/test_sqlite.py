# SPDX-License-Identifier: MIT
"""The SQLite extension answers as the C library does.

Through Python's sqlite3 and through the sqlite3 shell: the project's case
table as blobs and as text, its errors and fallback, NULLs, the kinds of value
that come back, the function in indexes, generated columns and untrusted
schemas, the fuzz corpus and a million-row UPDATE answered as the native tool
answers them, and memory that stays bounded over a million calls.

Usage: test_sqlite.py --extension absolute_url.so --tool absolute-url
                      --shell sqlite3 --work DIR
"""
import argparse
import ctypes
import os
import random
import shutil
import sqlite3
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path[:0] = [str(ROOT / "tests" / "support"), str(ROOT / "sql")]
from case_table import rows as case_table_rows  # noqa: E402
from unlent_message import unlent_message  # noqa: E402
NO_SCHEME = "the base has no scheme to lend to the network-path reference"
NO_HOST = "the base has no host to lend to the absolute-path reference"
# Under the address sanitizer freed blocks wait in its quarantine, so the
# process's size says nothing; SQLite's own count of its heap still does.
SANITIZED = "ASAN_OPTIONS" in os.environ


def case_table():
    return case_table_rows()


def connect(extension):
    db = sqlite3.connect(":memory:")
    db.enable_load_extension(True)
    # Without its suffix, as users name it: SQLite adds ".so" and derives the
    # entry point from the file name.
    db.load_extension(str(Path(extension).with_suffix("")))
    db.enable_load_extension(False)
    return db


def one(db, sql, *parameters):
    return db.execute(sql, parameters).fetchone()


def expect_error(db, sql, parameters, message):
    try:
        db.execute(sql, parameters).fetchall()
    except sqlite3.OperationalError as error:
        assert str(error) == message, f"{sql} {parameters!r}: {error} instead of {message}"
    else:
        raise AssertionError(f"{sql} {parameters!r}: no error, expected {message}")


def test_case_table_as_blobs_and_text(args):
    db = connect(args.extension)
    rows = case_table()
    assert len(rows) > 90, f"only {len(rows)} cases"
    for reference, base, expected, status in rows:
        for kind, cast in (("blob", "?"), ("text", "CAST(? AS TEXT)")):
            call = f"absolute_url({cast}, {cast})"
            sql = f"SELECT typeof({call}), CAST({call} AS BLOB)"
            args2 = (reference, base, reference, base)
            if status == "Ok":
                got = one(db, sql, *args2)
                assert got == (kind, expected), f"{kind} {reference!r} {base!r}: {got!r}"
            else:
                expect_error(db, sql, args2, unlent_message(args.tool, reference))
            fallback = f"absolute_url({cast}, {cast}, 1)"
            got = one(db, f"SELECT typeof({fallback}), CAST({fallback} AS BLOB)", *args2)
            want = expected if status == "Ok" else reference
            assert got == (kind, want), f"fallback {kind} {reference!r} {base!r}: {got!r}"
            # A false fallback is no fallback.
            if status != "Ok":
                expect_error(db, f"SELECT absolute_url({cast}, {cast}, 0)", (reference, base),
                             unlent_message(args.tool, reference))


def test_values_of_every_kind(args):
    db = connect(args.extension)
    base = "http://example.com/dir/page.html"
    for sql, parameters, want in [
        # NULL anywhere gives NULL, with or without a fallback.
        ("SELECT absolute_url(?, ?)", (None, base), None),
        ("SELECT absolute_url(?, ?)", ("a", None), None),
        ("SELECT absolute_url(?, ?, ?)", ("//a", "xx", None), None),
        ("SELECT absolute_url(?, ?, ?)", (None, "xx", 1), None),
        # The reference decides the kind of the answer.
        ("SELECT absolute_url(?, ?)", (b"a", base), b"http://example.com/dir/a"),
        ("SELECT absolute_url(?, ?)", ("a", base.encode()), "http://example.com/dir/a"),
        ("SELECT absolute_url(?, ?)", (b"", b""), b""),
        ("SELECT absolute_url(?, ?)", ("", ""), ""),
        ("SELECT absolute_url(?, ?)", (b"", base), b"http://example.com/dir/"),
        # Numbers are taken as their text.
        ("SELECT absolute_url(?, ?)", (5, base), "http://example.com/dir/5"),
        ("SELECT absolute_url(?, ?)", (1.5, base), "http://example.com/dir/1.5"),
        ("SELECT absolute_url(?, ?, ?)", (5, "/x", 1), "/5"),
        # A fallback is true as a condition is: any number but 0.
        ("SELECT absolute_url(?, ?, ?)", ("//a", "xx", -1), "//a"),
        ("SELECT absolute_url(?, ?, ?)", ("//a", "xx", 2**32), "//a"),
        ("SELECT absolute_url(?, ?, ?)", ("//a", "xx", 0.5), "//a"),
        ("SELECT absolute_url(?, ?, ?)", ("//a", "xx", "1 yes"), "//a"),
        # Text comes through byte for byte: non-ASCII, NUL inside.
        ("SELECT absolute_url(?, ?)", ("é/€/😀", "http://h/d/f"), "http://h/d/é/€/😀"),
        ("SELECT hex(absolute_url(CAST(X'610062' AS TEXT), 'http://h/d/f'))", (),
         "687474703A2F2F682F642F610062"),
        # Long answers take the heap; colons at the start are dropped.
        ("SELECT absolute_url(?, ?)", ("::" + "x" * 5000, base), "http://example.com/dir/" + "x" * 5000),
        ("SELECT absolute_url(?, ?)", ("y" * 300 + "://z", base), "y" * 300 + "://z"),
    ]:
        got = one(db, sql, *parameters)[0]
        assert got == want, f"{sql} {parameters!r}: {got!r}, expected {want!r}"
        if isinstance(want, str) and "typeof" not in sql:
            assert one(db, f"SELECT typeof({sql[7:]})", *parameters)[0] == "text"
    # The library's message names the reference, text or blob alike, quoted
    # and escaped to one line of valid UTF-8.
    for reference, base, message in [
        ("//a", "xx", f'{NO_SCHEME} "//a"'),
        ("/it's \"q\" \\", "rel/x", f'{NO_HOST} "/it\'s \\"q\\" \\\\"'),
        ("/é", "rel/x", f'{NO_HOST} "/é"'),
        ("//a\nb", "xx", f'{NO_SCHEME} "//a\\x0ab"'),
        ("/a\x7f", "rel/x", f'{NO_HOST} "/a\\x7f"'),
        (b"//a", "xx", f'{NO_SCHEME} "//a"'),
        (b"/", b"", f'{NO_HOST} "/"'),
        (b"/\0\xff", b"", f'{NO_HOST} "/\\x00\\xff"'),
    ]:
        expect_error(db, "SELECT absolute_url(?, ?)", (reference, base), message)
    # 'yes' is a false fallback, as SQLite reads a text as a number: the error
    # stands.
    expect_error(db, "SELECT absolute_url('//a', 'xx', 'yes')", (), f'{NO_SCHEME} "//a"')
    # Text that is not well-formed UTF-8 (cut, overlong, past U+10FFFF, an
    # encoded surrogate) is named by its bytes: the error is still one that
    # Python decodes.
    for hexed, shown in (("2FFF", "/\\xff"), ("2FC3", "/\\xc3"), ("2FE282", "/\\xe2\\x82"),
                         ("2FC0AF", "/\\xc0\\xaf"), ("2FF5808080", "/\\xf5\\x80\\x80\\x80"),
                         ("2FF4908080", "/\\xf4\\x90\\x80\\x80"), ("2FEDA080", "/\\xed\\xa0\\x80"),
                         ("2FE282AC", "/€")):
        expect_error(db, f"SELECT absolute_url(CAST(X'{hexed}' AS TEXT), 'x')", (), f'{NO_HOST} "{shown}"')
    # Wrong arity is SQLite's own error.
    for sql in ("SELECT absolute_url('a')", "SELECT absolute_url('a', 'b', 1, 2)"):
        try:
            db.execute(sql)
        except sqlite3.OperationalError as error:
            assert "wrong number of arguments" in str(error), error
        else:
            raise AssertionError(sql)


def test_deterministic_and_innocuous(args):
    db = connect(args.extension)
    db.executescript("""
        PRAGMA trusted_schema = OFF;
        CREATE TABLE links (page TEXT, href TEXT,
            absolute TEXT GENERATED ALWAYS AS (absolute_url(href, page, 1)) STORED);
        CREATE INDEX links_absolute ON links (absolute_url(href, page, 1));
        CREATE VIEW answers AS SELECT absolute_url(href, page, 1) AS absolute FROM links;
        INSERT INTO links (page, href) VALUES
            ('http://example.com/dir/page.html', 'img/a.png'),
            ('http://example.com/dir/page.html', '/about'),
            ('xx', '//a');
    """)
    got = db.execute("SELECT absolute FROM links ORDER BY rowid").fetchall()
    assert got == [("http://example.com/dir/img/a.png",), ("http://example.com/about",), ("//a",)]
    assert db.execute("SELECT absolute FROM answers ORDER BY 1").fetchall() == sorted(got)
    plan = db.execute("EXPLAIN QUERY PLAN SELECT href FROM links "
                      "WHERE absolute_url(href, page, 1) = 'http://example.com/about'").fetchall()
    assert any("links_absolute" in row[-1] for row in plan), plan
    assert db.execute("SELECT href FROM links WHERE absolute_url(href, page, 1) = "
                      "'http://example.com/about'").fetchall() == [("/about",)]


def tool_answers(tool, base, references):
    """The native tool's answers, one a reference (the reference itself where
    the base cannot lend), and for each whether it was lent."""
    run = subprocess.run([tool, "-0", "--", base], input=b"".join(r + b"\0" for r in references),
                         capture_output=True, check=False)
    assert run.returncode in (0, 1), run.stderr
    answers = run.stdout.split(b"\0")
    assert answers[-1] == b"" and len(answers) == len(references) + 1
    return answers[:-1], run.stderr


def test_fuzz_corpus(args):
    db = connect(args.extension)
    compared = 0
    for path in sorted((ROOT / "fuzz" / "corpus").iterdir()):
        data = path.read_bytes()
        reference, _, rest = data.partition(b"\0")
        base = rest.partition(b"\0")[0]
        (answer,), stderr = tool_answers(args.tool, base, [reference])
        got = one(db, "SELECT absolute_url(?, ?, 1)", reference, base)[0]
        assert got == answer, f"{path.name}: {got!r}, the tool {answer!r}"
        if stderr:
            expect_error(db, "SELECT absolute_url(?, ?)", (reference, base),
                         unlent_message(args.tool, reference))
        else:
            assert one(db, "SELECT absolute_url(?, ?)", reference, base)[0] == answer
        compared += 1
    assert compared > 100, f"only {compared} corpus inputs compared"


def generated_links(count, seed=1):
    """(base, reference) rows as a crawl gives them, and some no base serves."""
    rng = random.Random(seed)
    bases = ["http://example.com/dir/page.html", "https://docs.example.org/a/b/c/index.html?q=/x",
             "HTTP://H/", "rel/dir/", "/abs/only", "", "ftp://f/é/ü?", "x:y"]
    parts = ["a", "img", "..", ".", "index.html", "?q=1", "#f", "/", "//", ":", "::", "é", "€",
             "http://", "HTTPS://", "x+y://", "%20", "' ", "\t", "very-long-segment-" * 20]
    rows = []
    for i in range(count):
        reference = "".join(rng.choice(parts) for _ in range(rng.randrange(0, 6)))
        rows.append((bases[i % len(bases)], reference))
    return rows


def test_million_row_update(args):
    db = connect(args.extension)
    rows = generated_links(1_000_000)
    db.execute("CREATE TABLE links (page TEXT, href TEXT, absolute TEXT)")
    db.executemany("INSERT INTO links (page, href) VALUES (?, ?)", rows)
    db.execute("UPDATE links SET absolute = absolute_url(href, page, 1)")
    got = db.execute("SELECT page, href, absolute FROM links ORDER BY rowid").fetchall()
    by_base = {}
    for index, (page, href) in enumerate(rows):
        by_base.setdefault(page, []).append(index)
    expected = [None] * len(rows)
    for page, indices in by_base.items():
        answers, _ = tool_answers(args.tool, page.encode(), [rows[i][1].encode() for i in indices])
        for i, answer in zip(indices, answers):
            expected[i] = answer.decode()
    differ = [(r, e) for r, e in zip(got, expected) if r[2] != e]
    assert not differ, f"{len(differ)} rows differ from the tool, first {differ[0]!r}"
    unlent = db.execute("SELECT count(*) FROM links WHERE page IN ('rel/dir/', '/abs/only', '') "
                        "AND (href LIKE '/%') AND absolute = href").fetchone()[0]
    assert unlent > 10_000, "the rows include references no base serves"


def resident_kib():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") // 1024


def test_memory_stays_bounded(args):
    db = connect(args.extension)
    # Python's sqlite3 uses the system's library, whose counter this reads.
    library = ctypes.CDLL("libsqlite3.so.0")
    library.sqlite3_memory_used.restype = ctypes.c_int64
    million = ("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
               "SELECT sum(length(absolute_url(printf('%0300d', i), 'http://h/d/f'))), "
               "sum(length(absolute_url(CAST(i AS BLOB), 'http://h/d/f'))), "
               "sum(length(absolute_url('//' || i, 'xx', 1))) FROM n")
    one(db, million)  # the first round grows what SQLite keeps for itself
    used, rss = library.sqlite3_memory_used(), resident_kib()
    answer = one(db, million)
    assert answer[0] == 1_000_000 * (300 + len("http://h/d/")), answer
    grown_used = library.sqlite3_memory_used() - used
    grown_rss = resident_kib() - rss
    assert grown_used < 64 * 1024, f"SQLite's heap grew by {grown_used} bytes over a million calls"
    assert grown_rss < 8 * 1024 or SANITIZED, f"the process grew by {grown_rss} KiB over a million calls"
    # Errors too: each message is released with its statement.
    statement = "SELECT absolute_url(? || 'x', 'xx')"
    for _ in range(2):
        used, rss = library.sqlite3_memory_used(), resident_kib()
        for i in range(100_000):
            try:
                db.execute(statement, ("//" + "y" * 200,))
            except sqlite3.OperationalError:
                pass
    grown_used = library.sqlite3_memory_used() - used
    grown_rss = resident_kib() - rss
    assert grown_used < 64 * 1024, f"SQLite's heap grew by {grown_used} bytes over 100000 errors"
    assert grown_rss < 8 * 1024 or SANITIZED, f"the process grew by {grown_rss} KiB over 100000 errors"


def sql_blob(data):
    return "X'" + data.hex() + "'"


def test_sqlite3_shell(args):
    work = Path(args.work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    shutil.copy(args.extension, work / "absolute_url.so")
    rows = case_table()
    values = ",\n".join(f"({sql_blob(r)}, {sql_blob(b)}, {sql_blob(e)}, '{s}')" for r, b, e, s in rows)
    script = f"""
.load ./absolute_url
CREATE TABLE cases (reference BLOB, base BLOB, expected BLOB, status TEXT);
INSERT INTO cases VALUES
{values};
SELECT 'rows', count(*) FROM cases;
SELECT 'blob mismatches', count(*) FROM cases
    WHERE absolute_url(reference, base, 1) IS NOT CASE status WHEN 'Ok' THEN expected ELSE reference END
       OR typeof(absolute_url(reference, base, 1)) <> 'blob';
SELECT 'text mismatches', count(*) FROM cases
    WHERE CAST(absolute_url(CAST(reference AS TEXT), CAST(base AS TEXT), 1) AS BLOB)
              IS NOT CASE status WHEN 'Ok' THEN expected ELSE reference END
       OR typeof(absolute_url(CAST(reference AS TEXT), CAST(base AS TEXT), 1)) <> 'text';
SELECT 'unlent', count(*) FROM cases WHERE status <> 'Ok';
"""
    unlent = [r for r in rows if r[3] != "Ok"]
    # Each unlent row alone, so that each error is reported and the script
    # goes on.
    script += "".join(f"SELECT absolute_url({sql_blob(r[0])}, {sql_blob(r[1])});\n" for r in unlent)
    run = subprocess.run([args.shell, "-batch", "-list", ":memory:"], input=script.encode(),
                         cwd=work, capture_output=True, check=False)
    lines = run.stdout.decode().splitlines()
    assert lines == [f"rows|{len(rows)}", "blob mismatches|0", "text mismatches|0",
                     f"unlent|{len(unlent)}"], (lines, run.stderr)
    errors = run.stderr.decode("utf-8").splitlines()
    assert len(errors) == len(unlent), errors
    for line, row in zip(errors, unlent):
        assert line.endswith(unlent_message(args.tool, row[0])), line
    # load_extension() finds the file by name alone on the library path.
    environment = dict(os.environ, LD_LIBRARY_PATH=str(work))
    run = subprocess.run([args.shell, "-batch", ":memory:",
                          "SELECT load_extension('absolute_url');",
                          "SELECT absolute_url('img/a.png', 'http://example.com/dir/page.html');"],
                         capture_output=True, check=True, cwd="/", env=environment)
    assert run.stdout.decode().splitlines() == ["", "http://example.com/dir/img/a.png"], run


def test_unlent_in_a_transaction_under_a_lowered_limit(args):
    db = connect(args.extension)
    db.isolation_level = None  # transactions as the statements say
    # The limit SQLite advises for untrusted input.
    db.setlimit(sqlite3.SQLITE_LIMIT_LENGTH, 1_000_000)
    db.execute("CREATE TABLE t (v)")
    # A failing reference whose old message outgrew the limit: an ordinary
    # error, and the transaction and its first row stay.
    for reference in (b"//" + b"a" * 600_000, "//" + "a" * 600_000):
        db.execute("BEGIN")
        db.execute("INSERT INTO t VALUES (1)")
        expect_error(db, "INSERT INTO t VALUES (absolute_url(?, 'nohost'))", (reference,),
                     f'{NO_SCHEME} "//{"a" * 98}"... (600002 bytes)')
        assert db.in_transaction, "the error rolled the transaction back"
        assert db.execute("SELECT v FROM t").fetchall() == [(1,)]
        db.execute("ROLLBACK")


def test_long_references_get_short_messages(args):
    db = connect(args.extension)
    # Ten megabytes of bytes that are not UTF-8: a short message, still UTF-8.
    for reference in (b"/" + b"\xff" * (10 << 20), "/" + "\u2028" * (10 << 20)):
        try:
            db.execute("SELECT absolute_url(?, 'rel/x')", (reference,)).fetchall()
        except sqlite3.OperationalError as error:
            message = str(error)
        else:
            raise AssertionError("no error")
        whole = len(reference) if isinstance(reference, bytes) else len(reference.encode())
        assert len(message.encode()) <= 1024 and message.endswith(f"... ({whole} bytes)"), message
        assert message == unlent_message(args.tool, reference if isinstance(reference, bytes)
                                         else reference.encode()), message


def test_answer_past_the_limit_is_refused_before_it_is_built(args):
    # The statement's peak on SQLite's heap is that of one that only reads the
    # arguments, without the refused answer's 2.4 MB.
    library = ctypes.CDLL("libsqlite3.so.0")
    library.sqlite3_memory_highwater.restype = ctypes.c_int64
    library.sqlite3_memory_used.restype = ctypes.c_int64
    db = sqlite3.connect(":memory:", cached_statements=0)  # each statement released after it
    db.enable_load_extension(True)
    db.load_extension(str(Path(args.extension).with_suffix("")))
    db.setlimit(sqlite3.SQLITE_LIMIT_LENGTH, 2_000_000)
    reference, base = "x" * 1_200_000, "http://h/" + "d" * 1_200_000 + "/f"

    def peak(sql):
        library.sqlite3_memory_highwater(1)
        before = library.sqlite3_memory_used()
        try:
            db.execute(sql, (reference, base)).fetchall()
        except sqlite3.DataError as error:
            assert "too big" in str(error), error
        else:
            assert "absolute_url" not in sql, f"{sql}: an answer longer than the limit was given"
        return library.sqlite3_memory_highwater(0) - before

    for kind in ("?", "CAST(? AS BLOB)"):
        grown = peak(f"SELECT absolute_url({kind}, {kind})") - peak(f"SELECT length({kind}), length({kind})")
        assert grown < 1_200_000, f"{kind}: the refused answer took {grown} bytes of SQLite's heap"


def test_module_exports_its_entry_point_alone(args):
    defined = subprocess.run(["nm", "-D", "--defined-only", args.extension], capture_output=True,
                             text=True, check=True).stdout.split()[2::3]
    assert defined == ["sqlite3_absoluteurl_init"], defined
    # Nor does it ask the process for the library, whose other copy would then
    # answer in its place.
    undefined = subprocess.run(["nm", "-D", "--undefined-only", args.extension],
                               capture_output=True, text=True, check=True).stdout
    assert "absoluteURL" not in undefined, undefined


TESTS = [test_case_table_as_blobs_and_text, test_values_of_every_kind,
         test_deterministic_and_innocuous, test_fuzz_corpus, test_sqlite3_shell,
         test_million_row_update, test_memory_stays_bounded,
         test_unlent_in_a_transaction_under_a_lowered_limit, test_long_references_get_short_messages,
         test_answer_past_the_limit_is_refused_before_it_is_built,
         test_module_exports_its_entry_point_alone]


def main():
    parser = argparse.ArgumentParser()
    for option in ("--extension", "--tool", "--shell", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    passed = failed = 0
    for test in TESTS:
        try:
            test(args)
        except Exception as error:  # an unexpected kind of error fails the test too
            failed += 1
            print(f"FAIL {test.__name__}: {type(error).__name__}: {error}"[:2000], flush=True)
        else:
            passed += 1
            print(f"ok   {test.__name__}", flush=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
