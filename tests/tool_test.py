#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""absolute-url as a user drives it: arguments and standard input bytes in,
standard output bytes, standard error and exit status out, one table row a
case; then a closed pipe, a full disk and a coprocess.

Usage: tool_test.py PROGRAM [EMULATOR...]
"""
import os
import re
import subprocess
import sys
import threading

PROGRAM = sys.argv[1]
COMMAND = sys.argv[2:] + [PROGRAM]
BASE = "http://h/d/f?q"
LONG = b"seg/" * (1 << 18)
# Text lines end with the platform's newline: CR LF on Windows.
NEWLINE = b"\r\n" if PROGRAM.lower().endswith(".exe") else b"\n"
# No read from the program waits longer than this: a hang fails the test.
READ_TIMEOUT = 30
VERSION = os.environ.get("ABSOLUTE_URL_PROJECT_VERSION", "").encode()

# (name, arguments, standard input, standard output, standard error, status);
# standard error: "" for none, or a text it must contain.
CASES = [
    ("arguments, one answer each", [BASE, "a", "/b", "//c", "x://y"], b"",
     b"http://h/d/a\nhttp://h/b\nhttp://c\nx://y\n", "", 0),
    ("lines from standard input", [BASE], b"a\n/b\n", b"http://h/d/a\nhttp://h/b\n", "", 0),
    ("CR before LF dropped, one only", [BASE], b"a\r\nb\r\r\n",
     b"http://h/d/a\nhttp://h/d/b\r\n", "", 0),
    ("last line without LF", [BASE], b"a\nb", b"http://h/d/a\nhttp://h/d/b\n", "", 0),
    ("last line without LF keeps its CR", [BASE], b"a\r\nb\r",
     b"http://h/d/a\nhttp://h/d/b\r\n", "", 0),
    ("NUL records keep a CR", ["-0", BASE], b"a\r\0b\r\n\0", b"http://h/d/a\r\0http://h/d/b\r\n\0",
     "", 0),
    ("empty line is the empty reference", [BASE], b"a\n\nb\n",
     b"http://h/d/a\nhttp://h/d/\nhttp://h/d/b\n", "", 0),
    # The first record starts the read buffer: nothing before it is looked at.
    ("empty first line", [BASE], b"\nb\n", b"http://h/d/\nhttp://h/d/b\n", "", 0),
    ("empty first line, its CR dropped", [BASE], b"\r\nb", b"http://h/d/\nhttp://h/d/b\n", "", 0),
    ("no input, no output", [BASE], b"", b"", "", 0),
    ("NUL records", ["-0", BASE], b"a\0b\nc\0/x", b"http://h/d/a\0http://h/d/b\nc\0http://h/x\0",
     "", 0),
    ("NUL records, long option, arguments", ["--null", BASE, "a", "b"], b"",
     b"http://h/d/a\0http://h/d/b\0", "", 0),
    ("no scheme to lend: unchanged, named, status 1", ["xx", "//a", "b"], b"",
     b"//a\nb\n", 'absolute-url: the base has no scheme to lend to the network-path reference "//a"\n',
     1),
    ("no host to lend, and processing goes on", ["xx"], b"/a\nb\n", b"/a\nb\n",
     'absolute-url: the base has no host to lend to the absolute-path reference "/a"\n', 1),
    # The library's message names the reference: between double quotes, '"'
    # and '\\' after a backslash, each byte that is not part of a printable
    # character as \\xHH, so that the message is one line of UTF-8.
    ("a NUL in the reference is named escaped",
     ["xx"], b"//a\0b\n", b"//a\0b\n", 'reference "//a\\x00b"\n', 1),
    ("a newline in a NUL record is named on one line",
     ["-0", "xx"], b"/a\nb'c\0", b"/a\nb'c\0",
     'absolute-url: the base has no host to lend to the absolute-path reference "/a\\x0ab\'c"\n', 1),
    ("DEL and 0x1f are escaped", ["xx"], b"//a\x7fb\x1f\n", b"//a\x7fb\x1f\n",
     'reference "//a\\x7fb\\x1f"\n', 1),
    ("quotes and backslashes are escaped", ["xx"], b'//a"b\\c\n', b'//a"b\\c\n',
     'reference "//a\\"b\\\\c"\n', 1),
    ("a space, '!', '~' and UTF-8 are named as they stand", ["xx"], "//a !~é€\n".encode(),
     "//a !~é€\n".encode(), 'reference "//a !~é€"\n', 1),
    ("a byte that is not UTF-8 is escaped", ["xx"], b"//a\x80b\xc3\n", b"//a\x80b\xc3\n",
     'reference "//a\\x80b\\xc3"\n', 1),
    ("quiet", ["-q", "xx", "/a"], b"", b"/a\n", "", 1),
    ("quiet, long option", ["--quiet", "xx"], b"//a\n", b"//a\n", "", 1),
    ("-- ends options", ["--", "-base/x", "-q"], b"", b"-base/-q\n", "", 0),
    ("options stop at BASE", [BASE, "-q"], b"", b"http://h/d/-q\n", "", 0),
    ("missing BASE", [], b"", b"", "Try 'absolute-url --help'", 2),
    ("missing BASE after options", ["-q"], b"", b"", "missing BASE", 2),
    ("unknown short option", ["-x", BASE], b"", b"", "invalid option -- 'x'", 2),
    ("unknown long option", ["--bogus", BASE], b"", b"", "unrecognized option '--bogus'", 2),
    ("help", ["--help"], b"", None, "", 0),
    ("help, short", ["-h"], b"", None, "", 0),
    ("version", ["--version"], b"", b"absolute-url " + VERSION + b"\n", "", 0),
    ("version, short", ["-V"], b"", b"absolute-url " + VERSION + b"\n", "", 0),
    ("a long line", [BASE], LONG + b"\n", b"http://h/d/" + LONG + b"\n", "", 0),
    # Pairs: each record's reference against the base in front of it.
    ("pairs, each against its own base, in order", ["--pairs"],
     b"http://h/d/f\ta\nhttp://g/x/y?q\t/b\nhttp://h/d/f\t//c\nhttp://g/x/y?q\t?r\n",
     b"http://h/d/a\nhttp://g/b\nhttp://c\nhttp://g/x/?r\n", "", 0),
    ("pairs: a TAB that ends the record leaves the empty reference", ["-p"],
     b"http://h/d/f\t\n\t\n", b"http://h/d/\n\n", "", 0),
    ("pairs: the first TAB ends the base", ["-p"], b"http://h/d/f\ta\tb\n\tc\n",
     b"http://h/d/a\tb\nc\n", "", 0),
    ("pairs: CR before LF dropped; a last line without LF keeps its CR", ["--pairs"],
     b"http://h/d/f\ta\r\nhttp://h/d/f\tb\r", b"http://h/d/a\nhttp://h/d/b\r\n", "", 0),
    ("pairs, NUL records", ["--pairs", "-0"], b"http://h/d/f\ta\nb\0http://g/\tc\r\n\0",
     b"http://h/d/a\nb\0http://g/c\r\n\0", "", 0),
    ("pairs: a record without TAB is written, named by number, and the rest answered",
     ["--pairs"], b"http://h/d/f\ta\nno tab\nhttp://h/d/f\tb\n",
     b"http://h/d/a\nno tab\nhttp://h/d/b\n",
     "absolute-url: record 2: no TAB between base and reference\n", 1),
    ("pairs: an empty first record has no TAB, and --quiet counts it once at the end",
     ["--pairs", "-q"], b"\nhttp://h/d/f\ta\n", b"\nhttp://h/d/a\n",
     "absolute-url: 1 record had no TAB between base and reference\n", 1),
    ("pairs: a reference the base cannot serve is named with its record", ["--pairs"],
     b"http://h/d/f\ta\nxx\t/a\n", b"http://h/d/a\n/a\n",
     'absolute-url: record 2: the base has no host to lend to the absolute-path reference "/a"\n',
     1),
    ("pairs take no operands", ["--pairs", BASE], b"", b"", "extra operand", 2),
    ("pairs, no input, no output", ["--pairs"], b"", b"", "", 0),
]


def _many_bases():
    """Bases met again after more input than one read holds, more bases than
    the tool keeps prepared at once, and longer ones: every answer from its
    own base."""
    groups = [([f"http://h{i}/d{i}/f".encode() for i in range(100)], b"a" * 1000),
              ([f"http://h{i}/d{i}/f".encode() for i in range(600)], b"a"),
              ([b"http://long/" + bytes([97 + i]) * 400_000 + b"/f" for i in range(4)], b"a")]
    records, answers = [], []
    for bases, reference in groups:
        for _ in range(2):
            for base in bases:
                records.append(base + b"\t" + reference)
                answers.append(base[:-1] + reference)
    return b"\n".join(records) + b"\n", b"\n".join(answers) + b"\n"


CASES.append(("pairs: many distinct bases, each met twice", ["--pairs"], *_many_bases(), "", 0))


def run(arguments, data, stdout=subprocess.PIPE):
    return subprocess.run(COMMAND + arguments, input=data, stdout=stdout,
                          stderr=subprocess.PIPE, timeout=120, check=False)


def with_newline(arguments, out):
    """A line-mode answer (and the version line) as the platform writes it."""
    if out is None or "-0" in arguments or "--null" in arguments:
        return out
    return out.replace(b"\n", NEWLINE)


def check_table():
    failures = []
    for name, arguments, data, out, err, status in CASES:
        out = with_newline(arguments, out)
        got = run(arguments, data)
        problems = []
        if got.returncode != status:
            problems.append(f"status {got.returncode}, expected {status}")
        if out is None:
            if not got.stdout.startswith(b"Usage: absolute-url"):
                problems.append(f"standard output {got.stdout[:60]!r}")
        elif got.stdout != out:
            problems.append(f"standard output {got.stdout[:200]!r}, expected {out[:200]!r}")
        stderr = got.stderr.decode("utf-8", "replace").replace("\r\n", "\n")
        if err == "" and stderr:
            problems.append(f"standard error {stderr!r}, expected none")
        if err and err not in stderr:
            problems.append(f"standard error {stderr!r} lacks {err!r}")
        if status == 2 and got.stdout:
            problems.append("a usage error wrote to standard output")
        if problems:
            failures.append(f"{name}: " + "; ".join(problems))
    return failures


def check_help_lists_options():
    """Every long option of --help is in the manual page, and the other way."""
    manual = os.environ.get("ABSOLUTE_URL_MANUAL")
    if not manual:
        return []
    helptext = run(["--help"], b"").stdout.decode()
    with open(manual, encoding="utf-8") as page:
        text = page.read().replace("\\-", "-")
    in_help = set(re.findall(r"--[a-z]+", helptext))
    in_page = set(re.findall(r"--[a-z]+", text))
    if in_help != in_page:
        return [f"long options: --help has {sorted(in_help)}, the manual {sorted(in_page)}"]
    return []


def check_full_disk():
    """Answers, help and version alike: a write error, status 3."""
    if not os.path.exists("/dev/full"):
        return []
    failures = []
    for arguments in ([BASE, "a"], ["--help"], ["--version"]):
        with open("/dev/full", "wb") as full:
            got = run(arguments, b"", stdout=full)
        if got.returncode != 3 or b"write error" not in got.stderr:
            failures.append(f"full disk, {arguments}: status {got.returncode}, "
                            f"standard error {got.stderr!r}")
    return failures


def check_unreadable_input():
    """Standard input that cannot be read (a directory): a message, status 3."""
    if NEWLINE == b"\r\n":
        return []
    fd = os.open(os.path.dirname(os.path.abspath(PROGRAM)), os.O_RDONLY)
    try:
        got = subprocess.run(COMMAND + [BASE], stdin=fd, capture_output=True, timeout=120,
                             check=False)
    finally:
        os.close(fd)
    if got.returncode != 3 or b"standard input:" not in got.stderr:
        return [f"unreadable input: status {got.returncode}, standard error {got.stderr!r}"]
    return []


class Watchdog:
    """Kills `process` when a read from it outlasts READ_TIMEOUT, so that the
    read returns at once and the test fails instead of hanging."""

    def __init__(self, process):
        self.process = process
        self.fired = False
        self.timer = None

    def __enter__(self):
        self.timer = threading.Timer(READ_TIMEOUT, self._fire)
        self.timer.start()
        return self

    def __exit__(self, *exc):
        self.timer.cancel()

    def _fire(self):
        self.fired = True
        self.process.kill()


def closed_pipe(ignore_sigpipe):
    """Runs the tool for a reader that stops after one line; returns its
    status and standard error."""
    def ignore():
        import signal  # pylint: disable=import-outside-toplevel
        signal.signal(signal.SIGPIPE, signal.SIG_IGN)
    process = subprocess.Popen(COMMAND + [BASE], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               preexec_fn=ignore if ignore_sigpipe else None)
    # Feed on a thread of its own: a large input, of which one line is read.
    feeder = threading.Thread(target=lambda: _feed(process.stdin, b"a\n" * 2_000_000))
    feeder.start()
    with Watchdog(process) as watchdog:
        process.stdout.readline()
        process.stdout.close()
        feeder.join(timeout=READ_TIMEOUT)
        err = process.stderr.read()
        status = process.wait(timeout=READ_TIMEOUT)
    return ("timed out" if watchdog.fired else status), err


def check_bounded_messages():
    """A long failing record is named on one bounded line, and a stream of
    records without a TAB under --quiet is counted once, not named each."""
    failures = []
    reference = b"//" + b"r" * (10 << 20)
    for arguments, data, prefix in [
            (["xx"], reference + b"\n", b"absolute-url: "),
            (["--pairs"], b"xx\t" + reference + b"\n", b"absolute-url: record 1: ")]:
        got = run(arguments, data)
        err = got.stderr.replace(b"\r\n", b"\n")
        if (got.returncode != 1 or got.stdout != with_newline(arguments, reference + b"\n")
                or len(err) > 1024 or not err.startswith(prefix)
                or not err.endswith(f'"... ({len(reference)} bytes)\n'.encode())):
            failures.append(f"a long failing record, {arguments}: status {got.returncode}, "
                            f"{len(got.stdout)} bytes out, standard error {err[:200]!r}... "
                            f"({len(err)} bytes)")
    records = 1 << 20
    got = run(["-0", "--pairs", "-q"], b"\0" * records)
    said = f"absolute-url: {records} records had no TAB between base and reference\n".encode()
    if (got.returncode != 1 or got.stdout != b"\0" * records
            or got.stderr.replace(b"\r\n", b"\n") != said):
        failures.append(f"records without a TAB, quiet: status {got.returncode}, "
                        f"{len(got.stdout)} bytes out, standard error {got.stderr[:200]!r}... "
                        f"({len(got.stderr)} bytes)")
    return failures


def _sanitized():
    """Whether the program carries a sanitizer's runtime, which reserves more
    address space than any limit here and keeps freed storage a while."""
    with open(PROGRAM, "rb") as program:
        image = program.read()
    return b"__asan_init" in image or b"__tsan_init" in image


def _pour(stream, pieces):
    """Writes each piece of an iterable to `stream`, then closes it; a
    reader that has gone ends the pouring."""
    try:
        for piece in pieces:
            stream.write(piece)
        stream.close()
    except (BrokenPipeError, OSError):
        pass


def check_memory():
    """A record longer than the address space allows ends the run with a
    message and status 3, after the answers before it; a long record that
    fits gives back, once answered, the storage it took. Linux only, and not
    under a sanitizer."""
    if not sys.platform.startswith("linux") or NEWLINE == b"\r\n" or _sanitized():
        return []
    import resource  # pylint: disable=import-outside-toplevel
    limit = 256 << 20
    mebibyte = b"a" * (1 << 20)

    def limited():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    failures = []
    for arguments, first, answer, start in [
            ([BASE], b"x\n", b"http://h/d/x\n", b""),
            (["--pairs"], b"http://h/d/f\tx\n", b"http://h/d/x\n", b"http://h/d/f\t")]:
        # Twice the limit, made as it is poured: no file holds it.
        pieces = [first, start] + [mebibyte] * (2 * limit >> 20)
        process = subprocess.Popen(COMMAND + arguments, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   preexec_fn=limited)
        feeder = threading.Thread(target=_pour, args=(process.stdin, pieces))
        feeder.start()
        with Watchdog(process) as watchdog:
            out = process.stdout.read()
            err = process.stderr.read()
            process.wait(timeout=READ_TIMEOUT)
        feeder.join(timeout=READ_TIMEOUT)
        said = b"absolute-url: record 2: out of memory\n"
        if watchdog.fired or process.returncode != 3 or out != answer or err != said:
            failures.append(f"a record past the address space, {arguments}: status "
                            f"{process.returncode}, standard output {out[:100]!r}, "
                            f"standard error {err[:300]!r}")

    def address_space(pid):
        with open(f"/proc/{pid}/status", encoding="ascii") as status:
            return next(int(line.split()[1]) << 10 for line in status
                        if line.startswith("VmSize:"))

    long_text = b"p" * (64 << 20)
    for arguments, short, long_record in [
            ([BASE], b"a\n", long_text + b"\n"),
            (["--pairs"], b"http://h/d/f\ta\n", b"http://long/" + long_text + b"\t" + long_text
             + b"\n")]:
        process = subprocess.Popen(COMMAND + arguments, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        sizes = []

        def send(record):
            process.stdin.write(record)
            process.stdin.flush()

        with Watchdog(process) as watchdog:
            for record in (short, long_record, short):
                feeder = threading.Thread(target=send, args=(record,))
                feeder.start()
                process.stdout.readline()
                feeder.join(timeout=READ_TIMEOUT)
                sizes.append(address_space(process.pid))
            process.stdin.close()
            process.wait(timeout=READ_TIMEOUT)
        # The long record held well over 64 MiB; after it, only what a
        # short one needs is left.
        if watchdog.fired or sizes[2] > sizes[0] + (16 << 20):
            failures.append(f"a long record, {arguments}: the address space after it "
                            f"{sizes[2] >> 20} MiB, before it {sizes[0] >> 20} MiB")
    return failures


def check_closed_pipe():
    """A reader that stops early: no message; killed by SIGPIPE by default,
    status 3 where SIGPIPE is ignored (and on Windows, which has none)."""
    import signal  # pylint: disable=import-outside-toplevel
    windows = NEWLINE == b"\r\n"
    runs = [(False, 3 if windows else -signal.SIGPIPE)]
    if not windows:
        runs.append((True, 3))
    failures = []
    for ignored, expected in runs:
        status, err = closed_pipe(ignored)
        if err or status != expected:
            failures.append(f"closed pipe{', SIGPIPE ignored' if ignored else ''}: status "
                            f"{status}, expected {expected}, standard error {err!r}")
    return failures


def _feed(stream, data):
    try:
        stream.write(data)
        stream.close()
    except (BrokenPipeError, OSError):
        pass


def check_coprocess():
    """Each answer arrives before the next line is sent."""
    process = subprocess.Popen(COMMAND + [BASE], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, bufsize=0)
    failures = []
    for reference, answer in [(b"a", b"http://h/d/a"), (b"/b", b"http://h/b")]:
        answer += NEWLINE
        process.stdin.write(reference + b"\n")
        process.stdin.flush()
        with Watchdog(process) as watchdog:
            got = process.stdout.readline()
        if watchdog.fired:
            failures.append(f"coprocess: no answer to {reference!r} in {READ_TIMEOUT} s")
            break
        if got != answer:
            failures.append(f"coprocess: {got!r}, expected {answer!r}")
    if process.poll() is None:
        process.stdin.close()
    process.wait(timeout=READ_TIMEOUT)
    return failures


def main():
    if not VERSION:
        print("FAIL ABSOLUTE_URL_PROJECT_VERSION is not set")
        return 1
    failures = (check_table() + check_help_lists_options() + check_full_disk()
                + check_unreadable_input() + check_bounded_messages() + check_memory()
                + check_closed_pipe() + check_coprocess())
    for failure in failures:
        print("FAIL", failure)
    cases = len(CASES) + 7  # and the checks after the table
    print(f"{cases - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
