# SPDX-License-Identifier: MIT
"""absolute_url from Python gives the library's answer for every row of the
project's table and for generated pairs, through resolve, Base.resolve and
Base.resolve_many, as str and as bytes; it raises or falls back where the
base lends nothing, and prints nothing."""
import array
import pickle
import random
import re
import subprocess
import sys
import threading
import tracemalloc
from pathlib import Path

import pytest

import absolute_url

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "support"))
import case_table  # noqa: E402  (the table's reader, shared by every Python test)

# ---------------------------------------------------------------------------
# The project's resolution table, tests/cases.json, as the build writes it for
# every language's tests (ABSOLUTE_URL_CASES).

def _table():
    rows = case_table.rows()
    assert rows
    return rows


TABLE = _table()
STATUS_ERRORS = {"NoScheme": absolute_url.NoSchemeError, "NoHost": absolute_url.NoHostError}
MESSAGE_STARTS = {"NoScheme": "the base has no scheme to lend to the network-path reference \"",
                  "NoHost": "the base has no host to lend to the absolute-path reference \""}

# ---------------------------------------------------------------------------
# The splice written out plainly, as the oracle for generated pairs; it is
# first held to the table.

_LETTERS = frozenset(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")


def _letters(text):
    return all(byte in _LETTERS for byte in text)


def splice(url, base):
    """(status, answer) for bytes: "Ok" and the answer, or the status and None."""
    mark = url.find(b"://")
    if mark >= 1 and _letters(url[:mark]):
        return "Ok", url
    rest = url.lstrip(b":")
    if rest.startswith(b"//"):
        colon = base.find(b":")
        if colon >= 0 and _letters(base[:colon]):
            return "Ok", base[: colon + 1] + rest
        return "NoScheme", None
    if rest.startswith(b"/"):
        mark = base.find(b"://")
        if mark >= 0 and _letters(base[:mark]):
            host = mark + 3
        elif base.startswith(b"//"):
            host = 2
        else:
            return "NoHost", None
        end = base.find(b"/", host)
        return "Ok", base[: len(base) if end < 0 else end] + rest
    query = base.find(b"?")
    slash = base.rfind(b"/", 0, len(base) if query < 0 else query)
    return "Ok", base[: slash + 1] + rest


def _generated_pairs(count, seed=20261221):
    pieces = [b"a", b"Z", b":", b"/", b"//", b"://", b"?", b"#", b".", b"\0", b"\xe9", b"1", b"x:"]
    rng = random.Random(seed)

    def text():
        return b"".join(rng.choice(pieces) for _ in range(rng.randrange(6)))

    return [(text(), text()) for _ in range(count)]


def _corpus_pairs():
    """The fuzz corpus split as the fuzzer splits it: reference, NUL, base."""
    pairs = []
    for path in sorted((ROOT / "fuzz" / "corpus").iterdir()):
        data = path.read_bytes()
        url, _, base = data.partition(b"\0")
        pairs.append((url, base))
    return pairs


def _answers(url, base, **options):
    """The answer of every entry point, which must agree."""
    one = absolute_url.resolve(url, base, **options)
    prepared = absolute_url.Base(base)
    assert prepared.resolve(url, **options) == one
    assert prepared.resolve_many([url], **options) == [one]
    return one


def _outcome(url, base):
    try:
        return "Ok", _answers(url, base)
    except absolute_url.NoSchemeError:
        return "NoScheme", None
    except absolute_url.NoHostError:
        return "NoHost", None


# ---------------------------------------------------------------------------


def _decodable(row):
    try:
        return tuple(part.decode("utf-8") for part in row[:3]) + (row[3],)
    except UnicodeDecodeError:
        return None


STR_TABLE = [row for row in map(_decodable, TABLE) if row is not None]


@pytest.mark.parametrize("url, base, expected, status", TABLE + STR_TABLE)
def test_every_row_through_every_entry_point(url, base, expected, status, capfd):
    if status == "Ok":
        got = _answers(url, base)
        assert type(got) is type(url) and got == expected
    else:
        with pytest.raises(STATUS_ERRORS[status]) as raised:
            _answers(url, base)
        assert raised.value.reference == url
        assert str(raised.value).startswith(MESSAGE_STARTS[status])
        assert _answers(url, base, fallback=True) == url
    assert capfd.readouterr() == ("", "")


def test_the_oracle_agrees_with_the_table():
    for url, base, expected, status in TABLE:
        assert splice(url, base) == (status, expected if status == "Ok" else None), (url, base)


@pytest.mark.parametrize("source", ["generated", "corpus"])
def test_agrees_with_the_splice_on_many_pairs(source):
    pairs = _generated_pairs(20000) if source == "generated" else _corpus_pairs()
    for url, base in pairs:
        assert _outcome(url, base) == splice(url, base), (url, base)


def test_str_and_bytes_give_the_same_splice():
    for url, base in _generated_pairs(3000, seed=7):
        url_text, base_text = url.decode("latin-1"), base.decode("latin-1")
        status, answer = splice(url, base)
        wanted = (status, None if answer is None else answer.decode("latin-1"))
        assert _outcome(url_text, base_text) == wanted


def test_nul_bytes_are_ordinary_bytes():
    assert absolute_url.resolve(b"a\0b", b"/d\0/f?\0/") == b"/d\0/a\0b"
    assert absolute_url.resolve("\0://x", "http://h/") == "http://h/\0://x"
    with pytest.raises(absolute_url.NoSchemeError):
        absolute_url.resolve(b"//x", b"h\0:")


def test_long_answers_are_exact():
    letters = "a" * (1 << 20)
    assert absolute_url.resolve(letters, "http://h/d/f") == "http://h/d/" + letters
    raw = letters.encode()
    assert absolute_url.Base(b"http://h/d/f").resolve(raw) == b"http://h/d/" + raw
    wide = "é" * 5000
    assert absolute_url.resolve(wide, "http://h/d/") == "http://h/d/" + wide


# ---------------------------------------------------------------------------
# Types

@pytest.mark.parametrize(
    "make",
    [bytes, bytearray, memoryview, lambda b: array.array("B", b)],
    ids=["bytes", "bytearray", "memoryview", "array"],
)
def test_any_buffer_in_gives_bytes_out(make):
    answer = absolute_url.resolve(make(b"img/a.png"), make(b"http://h/dir/page"))
    assert type(answer) is bytes and answer == b"http://h/dir/img/a.png"
    prepared = absolute_url.Base(make(b"http://h/dir/page"))
    assert prepared.resolve(make(b"/x")) == b"http://h/x"
    assert prepared.resolve_many([make(b"a"), b"//c"]) == [b"http://h/dir/a", b"http://c"]
    assert absolute_url.resolve(make(b"//a"), make(b"xx"), fallback=True) == b"//a"


@pytest.mark.parametrize(
    "url, base",
    [("a", b"b"), (b"a", "b"), ("a", bytearray(b"b")), (1, "b"), ("a", None), ([], [])],
)
def test_mixed_or_unknown_types_are_a_type_error(url, base):
    with pytest.raises(TypeError):
        absolute_url.resolve(url, base)


@pytest.mark.parametrize(
    "url, base, kinds",
    [("a", b"b", ("str", "bytes")), (bytearray(b"a"), "b", ("bytearray", "str")),
     (memoryview(b"a"), "b", ("memoryview", "str"))],
)
def test_the_mixed_type_error_names_each_arguments_kind(url, base, kinds):
    with pytest.raises(TypeError, match=f"not {kinds[0]} and {kinds[1]}"):
        absolute_url.resolve(url, base)
    with pytest.raises(TypeError, match=f"not {kinds[0]} and {kinds[1]}"):
        absolute_url.Base(base).resolve(url)


def test_a_base_takes_references_of_its_own_type_only():
    with pytest.raises(TypeError):
        absolute_url.Base("http://h/").resolve(b"a")
    with pytest.raises(TypeError):
        absolute_url.Base(b"http://h/").resolve_many([b"a", "b"])
    with pytest.raises(TypeError):
        absolute_url.Base(3)


def test_str_subclasses_answer_plain_str():
    class Text(str):
        pass

    answer = absolute_url.resolve(Text("//a"), Text("xx"), fallback=True)
    assert type(answer) is str and answer == "//a"
    assert type(absolute_url.Base(Text("http://h/")).text) is str


def test_a_str_that_utf8_cannot_hold_is_a_value_error():
    with pytest.raises(UnicodeEncodeError):
        absolute_url.resolve("\udc80", "http://h/")


def test_fallback_false_given_explicitly_raises():
    for call in (lambda: absolute_url.resolve("//a", "xx", fallback=False),
                 lambda: absolute_url.Base("xx").resolve("//a", fallback=False),
                 lambda: absolute_url.Base("xx").resolve_many(["//a"], fallback=False)):
        with pytest.raises(absolute_url.NoSchemeError):
            call()
    assert absolute_url.resolve("a", "http://h/d/f", fallback=False) == "http://h/d/a"


# The library's message: the reference between double quotes, '"' and '\\'
# after a backslash, and every byte that is not part of a printable character
# as \\xHH; a str by its UTF-8, any buffer by its bytes.
@pytest.mark.parametrize("reference, base, message", [
    ("//a", "xx", 'the base has no scheme to lend to the network-path reference "//a"'),
    ("/é\n\"\\", "xx", 'the base has no host to lend to the absolute-path reference "/é\\x0a\\"\\\\"'),
    (b"//a\0b", b"xx", 'the base has no scheme to lend to the network-path reference "//a\\x00b"'),
    (bytearray(b"/\xff\xc3"), b"xx",
     'the base has no host to lend to the absolute-path reference "/\\xff\\xc3"'),
    (memoryview(b"//\xe9t\xe9"), b"xx",
     'the base has no scheme to lend to the network-path reference "//\\xe9t\\xe9"'),
], ids=["str", "str-escaped", "bytes-nul", "bytearray-not-utf8", "memoryview-latin1"])
def test_a_failing_reference_is_named_by_the_library_message(reference, base, message):
    for call in (lambda: absolute_url.resolve(reference, base),
                 lambda: absolute_url.Base(base).resolve(reference),
                 lambda: absolute_url.Base(base).resolve_many([reference])):
        with pytest.raises(absolute_url.Error) as raised:
            call()
        assert str(raised.value) == message
        assert raised.value.reference is reference


# A long failing reference gives a bounded message, one line of valid UTF-8
# that ends with its length, while the exception keeps the reference whole.
@pytest.mark.parametrize("reference, base", [
    ("/" + "é" * (5 << 20), "xx"),
    (b"//" + b"\xff\n" * (5 << 20), b"xx"),
], ids=["str", "bytes-not-utf8"])
def test_a_long_failing_reference_gives_a_bounded_message(reference, base):
    length = len(reference.encode() if isinstance(reference, str) else reference)
    assert length > 10 << 20
    for call in (lambda: absolute_url.resolve(reference, base),
                 lambda: absolute_url.Base(base).resolve(reference)):
        with pytest.raises(absolute_url.Error) as raised:
            call()
        message = str(raised.value)
        assert len(message.encode("utf-8")) <= 1024  # a str that UTF-8 holds: no lone surrogate
        assert "\n" not in message and message.endswith(f'"... ({length} bytes)')
        assert raised.value.reference is reference


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="nm -D reads ELF objects")
def test_the_module_exports_its_entry_point_alone():
    # The library's functions compiled into the module are its own business:
    # exported, they would stand in for another copy's in the same process.
    listing = subprocess.run(["nm", "-D", "--defined-only", absolute_url._native.__file__],
                             capture_output=True, text=True, check=True).stdout
    assert [line.split()[-1] for line in listing.splitlines()] == ["PyInit__native"]


def test_long_str_answers_are_whole():
    # Longer than any stack buffer, with characters of every UTF-8 length.
    reference = ("é€𝄞a" * 5000) + "/x"
    assert absolute_url.resolve(reference, "http://h/d/f") == "http://h/d/" + reference
    assert absolute_url.Base("http://h/d/f").resolve_many([reference] * 3) == [
        "http://h/d/" + reference] * 3


def test_arguments_by_position_or_name_and_fallback_keyword_only():
    with pytest.raises(TypeError):
        absolute_url.resolve("a")
    with pytest.raises(TypeError):
        absolute_url.resolve("//a", "xx", True)
    with pytest.raises(TypeError):
        absolute_url.resolve("a", "b", fallbak=True)
    assert absolute_url.resolve("//a", "xx", fallback=1) == "//a"


# A reference was called `url` before, and a keyword may still say so.
@pytest.mark.parametrize(
    "call",
    [lambda: absolute_url.resolve(reference="a", base="http://h/d/f"),
     lambda: absolute_url.resolve(base="http://h/d/f", url="a"),
     lambda: absolute_url.resolve("a", base="http://h/d/f"),
     lambda: absolute_url.Base("http://h/d/f").resolve(reference="a"),
     lambda: absolute_url.Base("http://h/d/f").resolve(url="a"),
     lambda: absolute_url.Base("http://h/d/f").resolve_many(references=["a"])[0],
     lambda: absolute_url.Base("http://h/d/f").resolve_many(urls=["a"])[0]],
    ids=["reference", "url", "base", "Base-reference", "Base-url", "many-references",
         "many-urls"])
def test_the_reference_by_its_name_or_its_former_name(call):
    assert call() == "http://h/d/a"


@pytest.mark.parametrize(
    "call, message",
    [(lambda: absolute_url.resolve("a", url="b", base="h"), "multiple values for argument 'reference'"),
     (lambda: absolute_url.resolve(reference="a", url="b", base="h"), "multiple values"),
     (lambda: absolute_url.resolve(base="h"), "missing required argument 'reference'"),
     (lambda: absolute_url.resolve(url="a"), "missing required argument 'base'"),
     (lambda: absolute_url.Base("h").resolve(), "missing required argument 'reference'"),
     (lambda: absolute_url.Base("h").resolve("a", "b"), "takes 1 positional argument"),
     (lambda: absolute_url.Base("h").resolve(base="a"), "unexpected keyword argument 'base'"),
     (lambda: absolute_url.Base("h").resolve_many(url=["a"]), "unexpected keyword argument 'url'")],
    ids=["twice", "both-names", "no-reference", "no-base", "Base-none", "Base-two", "Base-base",
         "many-url"])
def test_a_reference_named_wrongly_or_twice_is_a_type_error(call, message):
    with pytest.raises(TypeError, match=message):
        call()


def test_base_takes_its_text_by_position_alone():
    with pytest.raises(TypeError):
        absolute_url.Base("http://h/", text="x")
    with pytest.raises(TypeError):
        absolute_url.Base(base="http://h/")
    with pytest.raises(TypeError):
        absolute_url.Base()


class _TruthRaises:
    def __bool__(self):
        raise ZeroDivisionError("no truth here")


@pytest.mark.parametrize(
    "call",
    [lambda f: absolute_url.resolve("//a", "xx", fallback=f),
     lambda f: absolute_url.Base("xx").resolve("//a", fallback=f),
     lambda f: absolute_url.Base("xx").resolve_many(["//a"], fallback=f)],
    ids=["resolve", "Base.resolve", "resolve_many"])
def test_a_fallback_whose_truth_raises_passes_that_on(call):
    with pytest.raises(ZeroDivisionError, match="no truth here"):
        call(_TruthRaises())


def test_a_strided_buffer_is_refused_by_name_and_its_copy_taken():
    strided = memoryview(b"h-t-t-p-:-/-/-h-/-d-/-f-" * 2)[::2]
    assert not strided.c_contiguous
    for call, role in [(lambda: absolute_url.resolve(memoryview(b"a-a-")[::2], b"http://h/"), "reference"),
                       (lambda: absolute_url.resolve(b"a", strided), "base"),
                       (lambda: absolute_url.Base(strided), "base"),
                       (lambda: absolute_url.Base(b"http://h/").resolve_many([strided]), "reference")]:
        with pytest.raises(BufferError, match=f"the {role} must be str or a C-contiguous bytes-like "
                                              "object; this memoryview is not contiguous"):
            call()
    assert absolute_url.resolve(b"a", bytes(strided)) == b"http://h/d/fhttp://h/d/a"


# ---------------------------------------------------------------------------
# Errors

def test_errors_are_value_errors_under_one_class():
    assert issubclass(absolute_url.Error, ValueError)
    assert issubclass(absolute_url.NoSchemeError, absolute_url.Error)
    assert issubclass(absolute_url.NoHostError, absolute_url.Error)
    with pytest.raises(absolute_url.Error, match="no host"):
        absolute_url.resolve("/a", "h1://x/y")


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="address-space limits are Linux's")
def test_running_out_of_storage_is_a_memory_error():
    # A child process whose address space cannot hold the answer.
    script = """
import resource, absolute_url
url = b"a" * (64 << 20)
text = url.decode()
with open("/proc/self/statm") as f:
    pages = int(f.read().split()[0])
limit = pages * resource.getpagesize() + (32 << 20)
resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
for make in (lambda: absolute_url.resolve(url, b"/d/"),
             lambda: absolute_url.resolve(text, "/d/"),
             lambda: absolute_url.Base(b"/d/").resolve_many([url])):
    try:
        make()
        print("answered")
    except MemoryError:
        print("MemoryError")
"""
    run = subprocess.run(
        [sys.executable, "-c", script], capture_output=True, text=True, timeout=60
    )
    assert run.returncode == 0, run.stderr
    assert run.stdout.split() == ["MemoryError"] * 3


# ---------------------------------------------------------------------------
# Base

def test_base_keeps_its_own_copy_and_cannot_change():
    text = bytearray(b"http://h/dir/page")
    prepared = absolute_url.Base(text)
    text[:] = b"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
    assert prepared.resolve(b"a") == b"http://h/dir/a"
    assert prepared.text == b"http://h/dir/page" and type(prepared.text) is bytes
    with pytest.raises(AttributeError):
        prepared.text = b"other"
    with pytest.raises(AttributeError):
        prepared.anything = 1
    with pytest.raises(TypeError):
        absolute_url.Base.resolve = None
    prepared.__init__(b"other")  # makes nothing new
    assert prepared.resolve(b"a") == b"http://h/dir/a"


def test_bases_made_and_dropped_in_a_long_loop_hold_no_memory():
    # A long-running program that prepares a base per page: what the loop
    # leaves allocated after its first thousand bases stays within a few
    # blocks, however many more it makes (str, bytes and copied buffers).
    def churn(count, first):
        for i in range(first, first + count):
            page = f"https://site{i}.example/docs/{i}/page.html"
            absolute_url.Base(page).resolve("a")
            absolute_url.Base(page.encode()).resolve_many([b"/b"])
            absolute_url.Base(bytearray(page.encode()))

    tracemalloc.start()
    try:
        churn(1000, 0)
        settled, _ = tracemalloc.get_traced_memory()
        type_held = sys.getrefcount(absolute_url.Base)
        churn(100_000, 1000)
        now, _ = tracemalloc.get_traced_memory()
        type_held_after = sys.getrefcount(absolute_url.Base)
    finally:
        tracemalloc.stop()
    assert now - settled < 16 * 1024, f"{now - settled} bytes kept by 300,000 dropped bases"
    assert type_held_after == type_held


def test_base_repr_and_pickle():
    prepared = absolute_url.Base("http://h/d/f")
    assert repr(prepared) == "absolute_url.Base('http://h/d/f')"
    again = pickle.loads(pickle.dumps(prepared))
    assert again.text == prepared.text and again.resolve("a") == "http://h/d/a"


def test_resolve_many_takes_any_iterable_and_keeps_its_order():
    prepared = absolute_url.Base("http://example.com/dir/page.html")
    assert prepared.resolve_many(["a", "/b", "//c"]) == [
        "http://example.com/dir/a",
        "http://example.com/b",
        "http://c",
    ]
    assert prepared.resolve_many(u for u in ("x", "#y")) == [
        "http://example.com/dir/x",
        "http://example.com/dir/#y",
    ]
    assert prepared.resolve_many(()) == []
    with pytest.raises(TypeError):
        prepared.resolve_many(5)


def test_resolve_many_stops_at_a_failure_or_falls_back():
    prepared = absolute_url.Base("xx")
    with pytest.raises(absolute_url.NoSchemeError) as raised:
        prepared.resolve_many(["a", "//b", "c"])
    assert raised.value.reference == "//b"
    assert prepared.resolve_many(["a", "//b", "/c"], fallback=True) == ["a", "//b", "/c"]


def test_resolve_many_releases_every_reference_it_takes():
    # Answers, fallback answers (the reference itself) and failures part-way,
    # from a list and from an iterator of it, many times over: every object
    # handed in is held afterwards exactly as often as before.
    text, data = absolute_url.Base("xx"), absolute_url.Base(b"xx")
    references = ["a" + str(i) for i in range(8)] + ["//n" + str(i) for i in range(4)]
    buffers = [bytearray(b"//b"), memoryview(b"c"), b"d" * 2000]
    held = [references, buffers, text, data, *references, *buffers]

    def counts():
        return [sys.getrefcount(thing) for thing in held]

    before = counts()
    for _ in range(2000):
        text.resolve_many(references[:8])
        text.resolve_many(iter(references), fallback=True)
        data.resolve_many(buffers, fallback=True)
        try:
            text.resolve_many(references)
        except absolute_url.NoSchemeError:
            pass
        try:
            data.resolve_many(iter(buffers))
        except absolute_url.NoSchemeError:
            pass
    assert counts() == before


def test_resolve_pairs_answers_each_row_in_order():
    pages = ["http://h/d/p", "xx", "https://o/q/r?s/t"]
    rng = random.Random(5)
    pairs = [(rng.choice(pages), rng.choice(["a", "/b", "//c", "", "?q"])) for _ in range(300)]
    assert absolute_url.resolve_pairs(pairs, fallback=True) == [
        absolute_url.resolve(reference, page, fallback=True) for page, reference in pairs]
    assert absolute_url.resolve_pairs(iter([(b"http://h/d/", b"a"), (bytearray(b"x/"), b"b")])) == [
        b"http://h/d/a", b"x/b"]
    assert absolute_url.resolve_pairs([]) == []
    with pytest.raises(absolute_url.NoSchemeError):
        absolute_url.resolve_pairs([("http://h/", "a"), ("xx", "//a")])


def test_resolve_pairs_needs_nothing_of_dask():
    # A plain script, where Dask cannot be imported at all.
    script = (
        "import sys\n"
        "sys.modules['dask'] = sys.modules['distributed'] = None\n"
        "from absolute_url import resolve_pairs\n"
        "print(resolve_pairs([('http://h/d/p', 'a'), ('xx', '//b')], fallback=True))\n"
    )
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    assert run.stdout == "['http://h/d/a', '//b']\n"


def test_resolve_many_passes_on_what_the_iterable_raises():
    class Broken(Exception):
        pass

    def references():
        yield "a"
        yield "b"
        raise Broken("part-way")

    with pytest.raises(Broken, match="part-way"):
        absolute_url.Base("http://h/d/f").resolve_many(references())


def test_one_base_serves_many_threads():
    rows = [
        (url, expected)
        for url, base, expected, status in TABLE
        if base == b"http://bb/xx/xx" and status == "Ok"
    ]
    assert rows
    prepared = absolute_url.Base(b"http://bb/xx/xx")
    wanted = [expected for _, expected in rows] * 200
    references = [url for url, _ in rows] * 200
    results = []

    def work():
        for _ in range(20):
            many = prepared.resolve_many(references) == wanted
            one = all(prepared.resolve(url) == expected for url, expected in rows)
            results.append(many and one)

    threads = [threading.Thread(target=work) for _ in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert results == [True] * 160


def test_version_is_the_projects():
    cmake = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    version = re.search(r"project\(absolute_url\s+VERSION\s+([0-9.]+)", cmake).group(1)
    assert absolute_url.__version__ == version


def test_a_base_is_a_value_equal_and_hashed_by_its_text():
    one, same, other = (absolute_url.Base("http://h/d/f"), absolute_url.Base("http://h/d/f"),
                        absolute_url.Base("http://h/d/g"))
    assert one == same and hash(one) == hash(same) and one != other
    assert absolute_url.Base(b"http://h/d/f") != one  # bytes and str are not the same text
    assert absolute_url.Base(bytearray(b"x")) == absolute_url.Base(b"x")
    assert one != "http://h/d/f" and len({one, same, other}) == 2


def test_each_interpreter_state_is_its_own():
    # A second import in a fresh interpreter gives working, separate types.
    script = (
        "import importlib, sys, absolute_url\n"
        "first = absolute_url._native\n"
        "del sys.modules['absolute_url._native'], sys.modules['absolute_url']\n"
        "again = importlib.import_module('absolute_url._native')\n"
        "assert again is not first and again.Base is not first.Base\n"
        "assert again.Error is not first.Error\n"
        "try:\n"
        "    again.Base('xx').resolve('//a')\n"
        "except again.NoSchemeError as error:\n"
        "    assert error.reference == '//a'\n"
        "print(first.Base('http://h/').resolve('a'), again.resolve('a', 'http://h/'))\n"
    )
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert run.returncode == 0, run.stderr
    assert run.stdout.split() == ["http://h/a", "http://h/a"]


@pytest.mark.parametrize("reference, serves", [
    ("", False), ("#top", False), ("?page=2", False), ("mailto:x@example.com", False),
    ("tel:1", False), ("h2://x/y", False), ("HTTP://X", False),
    ("img/a.png", True), ("/about", True), ("//cdn.example.net/x.js", True), ("1a:b", True),
    (":a", True), ("é:x", True), ("a_b:c", True),
])
def test_serves_tells_what_a_browser_follows_as_the_splice_does(reference, serves):
    for given in (reference, reference.encode(), bytearray(reference.encode())):
        assert absolute_url.serves(given) is serves, given


def test_serves_takes_text_alone():
    with pytest.raises(TypeError):
        absolute_url.serves(1)
    with pytest.raises(TypeError):
        absolute_url.serves()
