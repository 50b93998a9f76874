// SPDX-License-Identifier: MIT
// The npm package answers as the C library does: the project's case table as
// strings and as bytes, through every entry point; its errors and fallback;
// non-ASCII text and lone surrogates kept code unit for code unit; the fuzz
// corpus answered as the native tool answers it; the two entry points as one
// instance; bytes copied wherever they are kept or answered; the edge of the
// head of a reference handed over first; resolveMany's runs past the first;
// a reference of the other kind than its base refused; the error's message,
// one bounded line, with the reference whole; a Base freed.
//
// ABSOLUTE_URL_PACKAGE: the assembled package (build-wasm/npm);
// ABSOLUTE_URL_CASES: the case table as the build writes it;
// ABSOLUTE_URL_NATIVE_TOOL: the native absolute-url, for the corpus.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, readdirSync } from "node:fs";
import { spawnSync } from "node:child_process";
import { join, resolve as resolvePath } from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath, pathToFileURL } from "node:url";

const root = fileURLToPath(new URL("../..", import.meta.url));
const packageDir = process.env.ABSOLUTE_URL_PACKAGE && resolvePath(process.env.ABSOLUTE_URL_PACKAGE);
assert.ok(packageDir, "ABSOLUTE_URL_PACKAGE names the assembled package");
const esm = await import(pathToFileURL(join(packageDir, "index.mjs")).href);
const cjs = createRequire(import.meta.url)(join(packageDir, "index.cjs"));

// Bytes as the string of one code unit each (U+0000 to U+00FF).
const latin1 = (bytes) => String.fromCharCode(...bytes);

// The case table as the build writes it from tests/cases.json: a line a
// case, reference, base and answer in hex, the status, the own-scheme flag.
assert.ok(process.env.ABSOLUTE_URL_CASES, "ABSOLUTE_URL_CASES names the case table (BUILD/tests/cases.tsv)");
const hex = (text) => Uint8Array.from(Buffer.from(text, "hex"));
const table = readFileSync(process.env.ABSOLUTE_URL_CASES, "ascii").split("\n").slice(0, -1).map((line) => {
  const fields = /^((?:[0-9a-f]{2})*)\t((?:[0-9a-f]{2})*)\t((?:[0-9a-f]{2})*)\t(Ok|NoScheme|NoHost)\t[01]$/.exec(line);
  assert.ok(fields, `not a case: ${line}`);
  return { url: hex(fields[1]), base: hex(fields[2]), expected: hex(fields[3]), status: fields[4] };
});
const CODES = { NoScheme: "NO_SCHEME", NoHost: "NO_HOST" };
// As many references as resolveMany hands over at once and more.
const RUN = 40;

// Every entry point of one API on one pair: the same answer, or the same
// error, from each.
function outcomes(api, url, base) {
  const forms = {
    resolve: () => api.resolve(url, base),
    "Base.resolve": () => new api.Base(base).resolve(url),
    "Base.resolveMany": () => new api.Base(base).resolveMany([url, url])[1],
    // Enough references for them to cross as one run, and the answers of
    // the run all alike.
    "Base.resolveMany in a run": () => {
      const answers = new api.Base(base).resolveMany(Array(RUN).fill(url));
      for (const answer of answers) assert.deepEqual(answer, answers[0]);
      return answers[0];
    },
  };
  const got = {};
  for (const [form, call] of Object.entries(forms)) {
    try {
      got[form] = { answer: call() };
    } catch (error) {
      assert.ok(error instanceof api.AbsoluteURLError, `${form} threw ${error}`);
      assert.equal(error.reference, url);
      got[form] = { code: error.code };
    }
  }
  return got;
}

for (const [name, api] of [["ESM", esm], ["CommonJS", cjs]]) {
  test(`${name}: every row of the table, as strings and as bytes`, () => {
    for (const row of table) {
      for (const [url, base, expected] of [
        [row.url, row.base, row.expected],
        [latin1(row.url), latin1(row.base), latin1(row.expected)],
      ]) {
        const want = row.status === "Ok" ? { answer: expected } : { code: CODES[row.status] };
        for (const [form, got] of Object.entries(outcomes(api, url, base))) {
          assert.deepEqual(got, want, `${form}(${JSON.stringify(latin1(row.url))}, ${JSON.stringify(latin1(row.base))})`);
        }
        if (row.status !== "Ok") {
          assert.deepEqual(api.resolve(url, base, { fallback: true }), url);
          assert.deepEqual(new api.Base(base).resolveMany([url], { fallback: true }), [url]);
        }
      }
    }
  });
}

test("serves tells what a browser follows as the splice does, in both builds", () => {
  const cases = [
    ["", false], ["#top", false], ["?page=2", false], ["mailto:x@example.com", false], ["tel:1", false],
    ["h2://x/y", false], ["HTTP://X", false], ["a".repeat(300) + ":x", false],
    ["img/a.png", true], ["/about", true], ["//cdn.example.net/x.js", true], ["1a:b", true], [":a", true],
    ["\u00e9:x", true], ["a\u0101:x", true], ["a_b:c", true], ["\ud800:x", true],
  ];
  const encoder = new TextEncoder();
  for (const api of [esm, cjs]) {
    for (const [reference, serves] of cases) {
      assert.equal(api.serves(reference), serves, reference);
      assert.equal(api.serves(encoder.encode(reference)), serves, `${reference} as bytes`);
    }
    assert.throws(() => api.serves(1), TypeError);
    assert.throws(() => api.serves(), TypeError);
  }
});

test("the examples of the README", () => {
  const { resolve, Base, AbsoluteURLError } = esm;
  assert.equal(resolve("img/a.png", "http://example.com/dir/page.html"), "http://example.com/dir/img/a.png");
  assert.throws(() => resolve("//a", "xx"), (e) => e instanceof AbsoluteURLError && e.code === "NO_SCHEME" && e.reference === "//a");
  assert.equal(resolve("//a", "xx", { fallback: true }), "//a");
  const base = new Base("http://example.com/dir/page.html");
  assert.equal(base.resolve("/about"), "http://example.com/about");
  assert.deepEqual(base.resolveMany(["a", "/b", "//c"]), ["http://example.com/dir/a", "http://example.com/b", "http://c"]);
  assert.deepEqual(resolve(new TextEncoder().encode("a"), new TextEncoder().encode("http://h/d/f")),
    new TextEncoder().encode("http://h/d/a"));
  assert.equal(esm.version, JSON.parse(readFileSync(join(packageDir, "package.json"), "utf8")).version);
});

test("non-ASCII text and lone surrogates come through code unit for code unit", () => {
  const { resolve, Base } = esm;
  assert.equal(resolve("é/€/\u{1F600}", "http://h/d/f"), "http://h/d/é/€/\u{1F600}");
  assert.equal(resolve("\ud800x", "http://h/\udc00/f"), "http://h/\udc00/\ud800x");
  // A non-ASCII code unit is never a letter, nor ':', '/' or '?'.
  assert.equal(resolve("é://x", "/d/f"), "/d/é://x");
  assert.equal(resolve("/a", "ÿ://h/x", { fallback: true }), "/a");
  assert.equal(resolve("a", "/d/\u012f?/e"), "/d/a"); // U+012F is not '/' (0x2F)
  // Nor is a unit whose bytes are ':' and '/' "://" with the '/' after it,
  // at any place of the head that crosses first.
  for (let at = 1; at < 12; at++) {
    const reference = `${"a".repeat(at)}\u2f3a//x`;
    assert.equal(resolve(reference, "http://h/d/f"), `http://h/d/${reference}`);
    assert.equal(new Base("http://h/d/f").resolve(reference), `http://h/d/${reference}`);
  }
  // Nor one whose low byte is '/', ':', '?' or '#' after colons, at every
  // place of that head, the twelfth included.
  for (let at = 0; at < 12; at++) {
    for (const unit of ["\u012f", "\u013a", "\u013f", "\u0123", "\u2f3a"]) {
      const reference = `${":".repeat(at)}${unit}`;
      const want = `http://h/d/${unit}`;
      assert.equal(resolve(reference, "http://h/d/f"), want, reference);
      assert.equal(new Base("http://h/d/f").resolve(reference), want, reference);
      assert.deepEqual(new Base("http://h/d/f").resolveMany(Array(RUN).fill(reference)), Array(RUN).fill(want));
    }
  }
  assert.equal(new Base("http://h/\u{1F600}/x?q/").resolve("\u{1F601}"), "http://h/\u{1F600}/\u{1F601}");
  // Bases long enough for the engine's encoder, whose UTF-8 is no image.
  for (const base of ["http://h/ééé/\u{1F600}/dir/page?q/x", `http://h/${"é".repeat(400)}/d/f`]) {
    const want = `${base.slice(0, base.lastIndexOf("/", base.indexOf("?") >>> 0) + 1)}r`;
    assert.equal(new Base(base).resolve("r"), want);
    assert.equal(resolve("r", base), want);
    assert.equal(resolve("/r", base), "http://h/r");
  }
  // Long references take the whole image.
  const long = "abcdefghijklmnopqrstuvwxyz".repeat(40);
  assert.equal(resolve(long, "http://h/d/f"), `http://h/d/${long}`);
  assert.equal(resolve(`${long}://x`, "http://h/d/f"), `${long}://x`);
  assert.deepEqual(new Base("http://h/d/f").resolveMany([long, `${long}://x`, "::a"]),
    [`http://h/d/${long}`, `${long}://x`, "http://h/d/a"]);
});

test("each base answers by what it lends, whatever was asked or made before", () => {
  const { resolve, Base } = esm;
  const encode = (text) => new TextEncoder().encode(text);
  const decode = (bytes) => new TextDecoder().decode(bytes);
  // A reference, its answer against A, against B.
  const A = "http://a.example/d/e/f";
  const B = "x/y";
  const rows = [
    ["r", "http://a.example/d/e/r", "x/r"],
    ["/p", "http://a.example/p", "NO_HOST"],
    ["//n/q", "http://n/q", "NO_SCHEME"],
    ["abcdefghijklmn/r", "http://a.example/d/e/abcdefghijklmn/r", "x/abcdefghijklmn/r"], // past the head
  ];
  const a = new Base(A);
  const b = new Base(B);
  const bytesB = new Base(encode(B));
  // Each asks one base for `r`, or makes one (and answers nothing).
  const askers = {
    "a.resolve": [0, (r) => a.resolve(r)],
    "b.resolve": [1, (r) => b.resolve(r)],
    "resolve against A": [0, (r) => resolve(r, A)],
    "resolve against B": [1, (r) => resolve(r, B)],
    "a.resolveMany": [0, (r) => a.resolveMany([r, r])[1]],
    "a.resolveMany, a run": [0, (r) => a.resolveMany(Array(RUN).fill(r))[RUN - 1]],
    "bytes B": [1, (r) => decode(bytesB.resolve(encode(r)))],
    "resolve bytes against A": [0, (r) => decode(resolve(encode(r), encode(A)))],
    "a Base of A made": [0, (r) => new Base(A).resolve(r)],
    "a Base of B made alone": [1, () => { new Base(B); }],
    "a Base of A made alone": [0, () => { new Base(A); }],
  };
  const outcome = (call, r) => {
    try {
      return call(r);
    } catch (error) {
      if (!(error instanceof esm.AbsoluteURLError)) throw error;
      return error.code;
    }
  };
  for (const [reference, ...wants] of rows) {
    for (const [name, [which, ask]] of Object.entries(askers)) {
      for (const [before, [, other]] of Object.entries(askers)) {
        // Asked, then after the other, again.
        for (let round = 0; round < 2; round++) {
          const got = outcome(ask, reference);
          if (got !== undefined) assert.equal(got, wants[which], `${name} of ${reference}, after ${before}`);
          if (round === 0) outcome(other, reference);
        }
      }
    }
  }
  // Bases of one length in turn, as one-shot calls take them.
  for (let i = 0; i < 3; i++) {
    assert.equal(resolve("r", "http://a.example/d/e/f"), "http://a.example/d/e/r");
    assert.equal(resolve("r", "http://a.example/q/e/f"), "http://a.example/q/e/r");
  }
  // Bytes whose owner changes them between one-shot calls are read anew.
  const shared = encode("http://h/d/e/f");
  assert.deepEqual(decode(resolve(encode("/p"), shared)), "http://h/p");
  shared.set(encode("http://g/h/i/j"));
  assert.deepEqual(decode(resolve(encode("/p"), shared)), "http://g/p");
  assert.deepEqual(decode(resolve(encode("r"), shared)), "http://g/h/i/r");
});

test("resolveMany in runs: each answer and the first error as one call each gives them", () => {
  const base = new esm.Base("http://h/d/f");
  const kinds = ["a", "/b", "//c/", "?q", "#f", "../x", "é/ü", "\ud800x", "http://o/", "abcdefghijklm://x", ""];
  const references = Array.from({ length: 3 * RUN }, (_, i) => kinds[i % kinds.length] + (i % 7 ? i : ""));
  assert.deepEqual(base.resolveMany(references), references.map((r) => base.resolve(r)));
  // Runs cut by their text's length, and a reference longer than any run.
  const long = "p/".repeat(20000);
  const longer = "q/".repeat(40000);
  const mixed = Array.from({ length: RUN }, (_, i) => [`a${i}`, long, longer][i % 3]);
  assert.deepEqual(base.resolveMany(mixed), mixed.map((r) => `http://h/d/${r}`));
  // The first failure throws, as one call after another would.
  const unlent = new esm.Base("x");
  const list = Array(RUN).fill("a");
  list[3] = "//a";
  list[RUN - 5] = 5;
  assert.throws(() => unlent.resolveMany(list), (e) => e instanceof esm.AbsoluteURLError && e.reference === "//a");
  assert.throws(() => unlent.resolveMany(list, { fallback: true }), TypeError);
  list[RUN - 5] = "/b";
  const answers = unlent.resolveMany(list, { fallback: true });
  assert.deepEqual([answers[2], answers[3], answers[RUN - 5]], ["a", "//a", "/b"]);
});

test("resolveMany over many runs: each run is planned from its own references", () => {
  const base = new esm.Base("http://h/d/f");
  // A run is at most 4096 references, of at most 65536 code units in all.
  const tail = Array(16).fill("/b");
  assert.deepEqual(base.resolveMany([...Array(4096).fill("a"), ...tail]).slice(4096), Array(16).fill("http://h/b"));
  const kinds = ["a", "/b", "//c/", "?q", "::x", "../y", "é", "http://o/"];
  const counted = Array.from({ length: 3 * 4096 + 100 }, (_, i) => kinds[i % kinds.length] + (i % 5 ? i : ""));
  const measured = Array.from({ length: 300 }, (_, i) => kinds[i % kinds.length].padEnd(1000 + i, "p"));
  for (const list of [counted, measured]) {
    assert.deepEqual(base.resolveMany(list), list.map((reference) => base.resolve(reference)));
  }
});

test("a reference of the other kind than its base is a TypeError, with fallback too", () => {
  const { resolve, Base } = esm;
  const bytes = (text) => new TextEncoder().encode(text);
  // Failing and answered references, against bases that cannot serve them and that can.
  for (const [reference, base] of [["//a", bytes("x")], ["/a", bytes("x")], ["a", bytes("http://h/")],
    [bytes("//a"), "x"], [bytes("/a"), "x"], [bytes("a"), "http://h/"]]) {
    for (const options of [undefined, { fallback: true }]) {
      const forms = [() => resolve(reference, base, options), () => new Base(base).resolve(reference, options),
        () => new Base(base).resolveMany([reference], options),
        () => new Base(base).resolveMany(Array(RUN).fill(reference), options)];
      for (const form of forms) assert.throws(form, TypeError, `${form} on ${reference}, ${JSON.stringify(options)}`);
    }
  }
});

test("arguments of the wrong kind are a TypeError", () => {
  const { resolve, Base } = esm;
  const bytes = new Uint8Array([0x61]);
  for (const [url, base] of [["a", bytes], [bytes, "a"], [1, "a"], ["a", null], [[], []], ["a", undefined]]) {
    assert.throws(() => resolve(url, base), TypeError);
  }
  assert.throws(() => new Base("http://h/").resolve(bytes), TypeError);
  assert.throws(() => new Base(bytes).resolveMany(["a"]), TypeError);
  assert.throws(() => new Base(3), TypeError);
  assert.throws(() => new Base("h").resolveMany(5), TypeError);
  assert.throws(() => resolve("a", "b", 1), TypeError);
});

test("a Base keeps its own copy and cannot change", () => {
  const text = new TextEncoder().encode("http://h/d/f");
  const base = new esm.Base(text);
  text.fill(0x78);
  assert.deepEqual(base.resolve(new TextEncoder().encode("a")), new TextEncoder().encode("http://h/d/a"));
  base.text[0] = 0;
  assert.deepEqual(base.text, new TextEncoder().encode("http://h/d/f"));
  assert.deepEqual(base.resolveMany((function* () { yield new Uint8Array([0x62]); })()),
    [new TextEncoder().encode("http://h/d/b")]);
});

test("many bases and long inputs: the module's memory grows and is reused", () => {
  for (let i = 0; i < 2000; i++) {
    const base = new esm.Base(`http://h${i}.example/${"d/".repeat(i % 50)}f`);
    assert.equal(base.resolve("/x"), `http://h${i}.example/x`);
  }
  const huge = "seg/".repeat(1 << 18);
  assert.equal(esm.resolve(huge, "http://h/d/f").length, huge.length + "http://h/d/".length);
});

test("the fuzz corpus: answered as the native tool answers", (t) => {
  const tool = process.env.ABSOLUTE_URL_NATIVE_TOOL;
  if (!tool) {
    t.skip("ABSOLUTE_URL_NATIVE_TOOL is not set");
    return;
  }
  const corpus = join(root, "fuzz", "corpus");
  let compared = 0;
  for (const name of readdirSync(corpus)) {
    const input = readFileSync(join(corpus, name));
    // A reference, a NUL, then a base up to the next NUL.
    const split = input.indexOf(0);
    const url = split < 0 ? input : input.subarray(0, split);
    const rest = split < 0 ? new Uint8Array(0) : input.subarray(split + 1);
    const end = rest.indexOf(0);
    const base = end < 0 ? rest : rest.subarray(0, end);
    // Arguments reach a program as bytes only through a shell's printf
    // (node passes strings as UTF-8); the x keeps a newline at the end.
    const format = Array.from(base, (b) => `\\${b.toString(8).padStart(3, "0")}`).join("");
    const run = spawnSync("bash", ["-c", 'b=$(printf "$2"; printf x); exec "$1" -0 -- "${b%x}"', "_", tool, format],
      { input: Buffer.concat([url, Buffer.from([0])]) });
    const native = run.status === 0
      ? { answer: new Uint8Array(run.stdout.subarray(0, run.stdout.length - 1)) }
      : { code: /no scheme/.test(run.stderr) ? "NO_SCHEME" : "NO_HOST" };
    assert.ok(run.status === 0 || run.status === 1, `the tool failed on ${name}: ${run.stderr}`);
    for (const [form, got] of Object.entries(outcomes(esm, new Uint8Array(url), new Uint8Array(base)))) {
      assert.deepEqual(got, native, `${form} on ${name}`);
    }
    // As strings of one code unit a byte: a byte past ASCII is a unit past it.
    const nativeText = native.answer ? { answer: latin1(native.answer) } : native;
    for (const [form, got] of Object.entries(outcomes(esm, latin1(url), latin1(base)))) {
      assert.deepEqual(got, nativeText, `${form} on ${name}, as a string`);
    }
    compared += 1;
  }
  assert.ok(compared > 100, `only ${compared} corpus inputs compared`);
});

test("the ES module and the CommonJS entry are one instance, with one error class", () => {
  assert.equal(esm.AbsoluteURLError, cjs.AbsoluteURLError);
  assert.equal(esm.Base, cjs.Base);
  assert.equal(esm.resolve, cjs.resolve);
  assert.throws(() => cjs.resolve("//a", "xx"), esm.AbsoluteURLError);
  assert.throws(() => esm.resolve("/a", "x"), cjs.AbsoluteURLError);
  assert.ok(new esm.Base("http://h/") instanceof cjs.Base);
});

test("the module's layout and statuses are the header's", () => {
  const header = readFileSync(join(root, "include", "absolute_url.h"), "utf8");
  const status = (name) => Number(header.match(new RegExp(`ABSOLUTE_URL_${name} = (\\d+)`))[1]);
  const wasm = new WebAssembly.Instance(new WebAssembly.Module(readFileSync(join(packageDir, "absolute_url.wasm")))).exports;
  assert.deepEqual(
    [wasm.absoluteURLStatusOk(), wasm.absoluteURLStatusNoScheme(), wasm.absoluteURLStatusNoHost(), wasm.absoluteURLStatusUnsettled()],
    ["OK", "NO_SCHEME", "NO_HOST", "UNSETTLED"].map(status));
  // Every member of what a base lends is a size_t: 4 bytes each on wasm32.
  const members = header.match(/typedef struct absoluteURLLends \{([^}]*)\}/)[1].match(/;/g).length;
  assert.equal(wasm.absoluteURLLendsSize(), 4 * members);
  const bound = (name) => Number(header.match(new RegExp(`#define ABSOLUTE_URL_MESSAGE_${name} (\\d+)`))[1]);
  assert.deepEqual([wasm.absoluteURLMessageShown(), wasm.absoluteURLMessageSize()], [bound("SHOWN"), bound("SIZE")]);
});

test("the head of a reference handed over first: answers at and past its edge", () => {
  // The first twelve code units cross first; a reference they do not settle
  // crosses whole.
  const rows = [
    ["abcdefgh://x", "abcdefgh://x"], // '://' ends at the 11th unit
    ["abcdefghi://x", "abcdefghi://x"], // at the 12th
    ["abcdefghij://x", "abcdefghij://x"], // at the 13th
    ["abcdefghijklm://x", "abcdefghijklm://x"], // letters past the head
    ["abcdefghi:/x", "http://h/d/abcdefghi:/x"],
    ["abcdefghij:/", "http://h/d/abcdefghij:/"],
    ["abcdefghijk?://x", "http://h/d/abcdefghijk?://x"],
    [":::::::::::a", "http://h/d/a"], // eleven colons
    ["::::::::::::a", "http://h/d/a"], // twelve
    [":::::::::::/a", "http://h/a"],
    ["::::::::::::/a", "http://h/a"],
    ["::::::::::::://a", "http://a"],
    ["::::::::::::", "http://h/d/"],
    [":::::::::::::", "http://h/d/"],
  ];
  const encode = (text) => new TextEncoder().encode(text);
  for (const api of [esm, cjs]) {
    const base = new api.Base("http://h/d/f");
    const bytesBase = new api.Base(encode("http://h/d/f"));
    for (const [reference, want] of rows) {
      assert.equal(api.resolve(reference, "http://h/d/f"), want, reference);
      assert.equal(base.resolve(reference), want, reference);
      assert.deepEqual(bytesBase.resolve(encode(reference)), encode(want), reference);
      assert.deepEqual(api.resolve(encode(reference), encode("http://h/d/f")), encode(want), reference);
    }
    assert.deepEqual(base.resolveMany(rows.map(([reference]) => reference)), rows.map(([, want]) => want));
  }
});

test("options: fallback false throws, null and other values are a TypeError", () => {
  const { resolve, Base, AbsoluteURLError } = esm;
  for (const call of [() => resolve("//a", "xx", { fallback: false }), () => new Base("xx").resolve("//a", {}),
    () => new Base("xx").resolveMany(["//a"], { fallback: 0 })]) {
    assert.throws(call, AbsoluteURLError);
  }
  for (const options of [null, 1, "fallback", true]) {
    assert.throws(() => resolve("a", "http://h/", options),
      { name: "TypeError", message: `options must be an object, not ${options === null ? "null" : typeof options}` });
    assert.throws(() => new Base("http://h/").resolve("a", options), TypeError);
    assert.throws(() => new Base("http://h/").resolveMany(["a"], options), TypeError);
  }
});

// The error of every entry point for a reference that the base "x" cannot
// serve; each the same.
function errorOf(reference) {
  const string = typeof reference === "string";
  const base = string ? "x" : new Uint8Array([0x78]);
  const errors = [() => esm.resolve(reference, base), () => new esm.Base(base).resolve(reference),
    () => new esm.Base(base).resolveMany([string ? "a" : new Uint8Array([0x61]), reference]), () => new esm.Base(base).resolveMany(Array(RUN).fill(reference))]
    .map((call) => {
      try {
        call();
      } catch (error) {
        assert.ok(error instanceof esm.AbsoluteURLError, String(error));
        return error;
      }
      assert.fail("no error");
    });
  for (const error of errors) {
    assert.equal(error.reference, reference); // whole, as it was passed
    assert.deepEqual([error.code, error.message], [errors[0].code, errors[0].message]);
  }
  return errors[0];
}
// One line of well-formed text: no controls, no line or paragraph separator,
// no replacement character, no lone surrogate.
const oneLine = (text) => text.isWellFormed() && !/[\0-\x1f\x7f-\x9f\u2028\u2029\ufffd]/u.test(text);

test("the error's message is the module's: the reference quoted, escaped, on one line", () => {
  const scheme = "the base has no scheme to lend to the network-path reference ";
  const host = "the base has no host to lend to the absolute-path reference ";
  const bytes = (...values) => new Uint8Array(values);
  for (const [reference, message] of [
    ["//a\"b\\", `${scheme}"//a\\"b\\\\"`],
    ["/p", `${host}"/p"`],
    ["/é/\u{1F600}", `${host}"/é/\u{1F600}"`],
    ["/\t\n\u0085\u2028", `${host}"/\\x09\\x0a\\xc2\\x85\\xe2\\x80\\xa8"`],
    // A lone surrogate as the three bytes of a character of its value.
    ["/\ud800x\udfff", `${host}"/\\xed\\xa0\\x80x\\xed\\xbf\\xbf"`],
    ["/\ud83d", `${host}"/\\xed\\xa0\\xbd"`],
    [bytes(0x2f, 0x70), `${host}"/p"`],
    // Bytes that are not UTF-8.
    [bytes(0x2f, 0xff, 0xc3, 0x22, 0xed, 0xa0, 0x80), `${host}"/\\xff\\xc3\\"\\xed\\xa0\\x80"`],
    [bytes(0x2f, 0x2f, 0xc3, 0xa9), `${scheme}"//é"`],
  ]) {
    const error = errorOf(reference);
    assert.equal(error.message, message);
    assert.ok(oneLine(error.message), error.message);
  }
  // Random code units and random bytes, short and past the bound.
  let state = 7;
  const next = () => (state = (state * 1664525 + 1013904223) >>> 0) >>> 16;
  for (let round = 0; round < 300; round++) {
    const units = Array.from({ length: round }, () => (round % 2 ? next() : next() & 0xff));
    const text = `/${String.fromCharCode(...units)}`;
    for (const reference of [text, Uint8Array.from([0x2f, ...units.map((unit) => unit & 0xff)])]) {
      const { message } = errorOf(reference);
      assert.ok(oneLine(message) && Buffer.byteLength(message) < 512, JSON.stringify(text));
    }
  }
});

test("the error's message is bounded; the reference is kept whole", () => {
  const host = "the base has no host to lend to the absolute-path reference ";
  const encode = (text) => new TextEncoder().encode(text);
  // At most 100 bytes of the reference, cut where a character ends, then its
  // whole length in bytes; a string's as its UTF-8 would be.
  const a98 = "a".repeat(98);
  for (const [reference, message] of [
    [`/${"a".repeat(99)}`, `${host}"/${"a".repeat(99)}"`],
    [`/${"a".repeat(100)}`, `${host}"/${"a".repeat(99)}"... (101 bytes)`],
    [`/${a98}é`, `${host}"/${a98}"... (101 bytes)`],
    [`/${a98}\u{1F600}${"b".repeat(1000)}`, `${host}"/${a98}"... (1103 bytes)`],
    // A lone surrogate's bytes are shown one by one, as bytes that are not UTF-8 are.
    [`/${a98}\ud800${"b".repeat(1000)}`, `${host}"/${a98}\\xed"... (1102 bytes)`],
    [`/${"€".repeat(40)}`, `${host}"/${"€".repeat(33)}"... (121 bytes)`],
  ]) {
    assert.equal(errorOf(reference).message, message);
  }
  // A string and its UTF-8 give one message, wherever the bound falls in a character.
  for (let at = 90; at < 110; at++) {
    for (const tail of ["é€\u{1F600}", "\u{1F600}é", "€é"]) {
      const reference = `/${"a".repeat(at)}${tail.repeat(30)}`;
      assert.equal(errorOf(reference).message, errorOf(encode(reference)).message, reference);
    }
  }
  // Ten megabytes: a short message, the reference whole.
  const huge = `/${"\ud800".repeat(10 << 20)}`;
  const hugeBytes = new Uint8Array(10 << 20).fill(0xff);
  hugeBytes[0] = 0x2f;
  for (const [reference, length] of [[huge, 3 * (10 << 20) + 1], [hugeBytes, 10 << 20]]) {
    const error = errorOf(reference);
    assert.ok(Buffer.byteLength(error.message) <= 1024 && oneLine(error.message), error.message);
    assert.ok(error.message.endsWith(`"... (${length} bytes)`), error.message);
    assert.equal(error.reference.length, reference.length);
  }
});

test("views other than Uint8Array are a TypeError", () => {
  const { resolve, Base } = esm;
  const url = new Uint8Array([0x61]);
  for (const other of [new Uint16Array([0x61]), new Int8Array([0x61]), new Uint8ClampedArray([0x61]),
    new DataView(new ArrayBuffer(1)), new ArrayBuffer(1)]) {
    assert.throws(() => resolve(other, url), TypeError);
    assert.throws(() => resolve(url, other), TypeError);
    assert.throws(() => new Base(other), TypeError);
    assert.throws(() => new Base(url).resolve(other), TypeError);
    assert.throws(() => new Base(url).resolveMany([other]), TypeError);
  }
});

test("node Buffers: a Base, its text and a fallback answer are copies", () => {
  const { resolve, Base } = esm;
  const page = Buffer.from("http://h/d/f");
  const base = new Base(page);
  page.write("XXXXXXXXXXXX");
  assert.deepEqual(base.resolve(Buffer.from("a")), new TextEncoder().encode("http://h/d/a"));
  const text = base.text;
  text.fill(0x59);
  assert.deepEqual(base.resolve(Buffer.from("a")), new TextEncoder().encode("http://h/d/a"));
  assert.equal(Buffer.from(base.text).toString(), "http://h/d/f");
  assert.notEqual(base.text.buffer, base.text.buffer);

  const unlent = new Base(Buffer.from("xx"));
  for (const answer of [
    (reference) => resolve(reference, Buffer.from("xx"), { fallback: true }),
    (reference) => unlent.resolve(reference, { fallback: true }),
    (reference) => unlent.resolveMany([reference], { fallback: true })[0],
  ]) {
    const reference = Buffer.from("//a");
    const got = answer(reference);
    reference.write("zzz");
    assert.equal(Buffer.from(got).toString(), "//a");
  }
  // A scheme-qualified reference is its own answer, and a copy too.
  const reference = Buffer.from("http://x/");
  const got = resolve(reference, Buffer.from("http://h/"));
  reference.write("zzzz");
  assert.equal(Buffer.from(got).toString(), "http://x/");
});

test("a Base freed: its use throws, freeing again does nothing", () => {
  const { Base } = esm;
  for (const release of ["free", Symbol.dispose]) {
    const base = new Base("http://h/d/f");
    assert.equal(base.resolve("a"), "http://h/d/a");
    base[release]();
    base[release]();
    for (const use of [() => base.resolve("a"), () => base.resolveMany(["a"]), () => base.text]) {
      assert.throws(use, { name: "TypeError", message: "this Base has been freed; make another" });
    }
  }
  // Another Base made since answers as it should.
  assert.equal(new Base("http://g/e/f").resolve("b"), "http://g/e/b");
});
