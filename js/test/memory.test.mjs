// SPDX-License-Identifier: MIT
// The package's module memory: bounded over long loops of one-shot calls and
// of Bases made and freed, whatever the bases; nothing written past the room
// the layer asked for, however its inputs grow; and right answers once that
// memory is past 2 GiB, where a module address no longer fits a signed
// 32-bit number. Each test runs the package's layer (api.mjs) over a module
// instance of its own, so that it can watch that instance's memory and the
// addresses its allocator hands out.
//
// ABSOLUTE_URL_PACKAGE: the assembled package (build-wasm/npm).
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join, resolve as resolvePath } from "node:path";
import { pathToFileURL } from "node:url";

const packageDir = resolvePath(process.env.ABSOLUTE_URL_PACKAGE ?? "");
const { createApi } = await import(pathToFileURL(join(packageDir, "api.mjs")).href);
const module = new WebAssembly.Module(readFileSync(join(packageDir, "absolute_url.wasm")));

// A fresh instance, its API, and every address its malloc answered. `high`:
// the module grown past 2 GiB and its low memory taken first, so that every
// block the layer asks for lies above 2 GiB.
function instance(high = false) {
  const exports = new WebAssembly.Instance(module, {}).exports;
  if (high) {
    exports.memory.grow((2 ** 31 + (64 << 20)) / 65536 - exports.memory.buffer.byteLength / 65536);
    while ((exports.malloc(8) >>> 0) < 2 ** 31);
  }
  const addresses = [];
  const api = createApi({
    ...exports,
    malloc: (size) => {
      const at = exports.malloc(size);
      addresses.push(at >>> 0);
      return at;
    },
  });
  return { api, addresses, memory: () => exports.memory.buffer.byteLength };
}

// A fresh instance whose every block is followed by a guard of its own:
// `intact()` tells whether no write went past the size a block was asked for.
function guarded() {
  const exports = new WebAssembly.Instance(module, {}).exports;
  const GUARD = 64;
  const blocks = new Map();
  const api = createApi({
    ...exports,
    malloc: (size) => {
      const at = exports.malloc(size + GUARD) >>> 0;
      if (at !== 0) {
        new Uint8Array(exports.memory.buffer, at + size, GUARD).fill(0xa5);
        blocks.set(at, size);
      }
      return at;
    },
    free: (at) => {
      blocks.delete(at >>> 0);
      exports.free(at);
    },
  });
  const intact = () => [...blocks].every(([at, size]) =>
    new Uint8Array(exports.memory.buffer, at + size, GUARD).every((byte) => byte === 0xa5));
  return { api, intact };
}

const encode = (text) => new TextEncoder().encode(text);

test("no call writes past the room it asked for, however its inputs grow", () => {
  // Each form in a fresh instance, its inputs growing by steps small and large.
  const sizes = [1, 13, 300, 400, 1000, 2100, 2200, 9000, 40000];
  const forms = {
    "resolve": (api, n) => api.resolve("x".repeat(n), "http://h/d/f"),
    "resolve, a long base": (api, n) => api.resolve("y".repeat(n), `http://h/${"z".repeat(n)}/`),
    "resolve of bytes": (api, n) => api.resolve(encode("x".repeat(n)), encode("http://h/")),
    "resolve of bytes, a long base": (api, n) => api.resolve(encode("y".repeat(n)), encode(`http://h/${"z".repeat(2 * n)}/`)),
    "Base.resolve": (api, n) => new api.Base("http://h/d/f").resolve("x".repeat(n)),
    "Base.resolve of bytes": (api, n) => new api.Base(encode("http://h/d/f")).resolve(encode("x".repeat(n))),
    "Base.resolveMany": (api, n) => new api.Base("http://h/d/f").resolveMany(Array(40).fill("x".repeat(n))),
    "the message": (api, n) => assert.throws(() => api.resolve(`/${"\u{1F600}".repeat(n)}`, "x"), api.AbsoluteURLError),
  };
  for (const [name, call] of Object.entries(forms)) {
    const { api, intact } = guarded();
    for (const n of sizes) {
      call(api, n);
      assert.ok(intact(), `${name}, ${n} units: a write past the end of a block`);
    }
  }
});

test("inputs longer than the room held do not overwrite a Base made later", () => {
  // Bytes: a reference and a base longer together than the room the last call made.
  let { api } = instance();
  api.resolve(encode("a".repeat(1000)), encode("http://h/"));
  let later = new api.Base("http://example.com/dir/");
  api.resolve(encode("y".repeat(500)), encode(`http://h/${"z".repeat(1000)}/`));
  assert.equal(later.resolve("/a"), "http://example.com/a");
  // A string: the first room made, in the place of a Base freed before the later one.
  ({ api } = instance());
  const base = new api.Base("http://h/d/f");
  const freed = new api.Base(`http://h/${"d".repeat(250)}`);
  later = new api.Base("http://example.com/dir/");
  freed.free();
  base.resolve("x".repeat(400));
  assert.equal(later.resolve("/a"), "http://example.com/a");
});

test("a million one-shot calls with distinct bases stay within a fixed bound", () => {
  const { api, memory } = instance();
  const page = (i) => `http://host${i}.example/${"section/".repeat(1 + (i % 24))}page${i}.html`;
  for (let i = 0; i < 1000; i++) api.resolve("a", page(i));
  const start = memory();
  const bound = start + (1 << 20);
  for (let i = 0; i < 1e6; i++) {
    const base = page(i);
    const answer = api.resolve(i % 3 === 0 ? "/x" : "img/a.png", base);
    if (i % 4096 === 0) {
      assert.equal(answer, i % 3 === 0 ? new URL("/x", base).href : new URL("img/a.png", base).href);
      assert.ok(memory() <= bound, `after ${i} calls the module holds ${memory()} bytes, from ${start}`);
    }
  }
  // Two bases in turn, and bytes.
  for (let i = 0; i < 200000; i++) api.resolve("a", i % 2 ? page(1) : page(2));
  for (let i = 0; i < 200000; i++) api.resolve(encode("a"), encode(page(i)));
  assert.ok(memory() <= bound, `the module holds ${memory()} bytes, from ${start}`);
});

test("Bases made and freed in a loop stay within a fixed bound", () => {
  const { api, memory } = instance();
  const start = memory();
  for (let i = 0; i < 200000; i++) {
    const base = new api.Base(i % 2 ? `http://h${i}/${"d/".repeat(i % 100)}f` : encode(`http://h${i}/d/f`));
    base.resolve(i % 2 ? "a" : encode("a"));
    base.free();
  }
  assert.ok(memory() <= start + (1 << 20), `the module holds ${memory()} bytes, from ${start}`);
});

test("resolveMany's runs take a bounded room, however long the list", () => {
  const { api, memory } = instance();
  const base = new api.Base("http://h/d/f");
  const reference = "p/".repeat(5000);
  base.resolveMany(Array(40).fill(reference));
  const start = memory();
  const answers = base.resolveMany(Array(400).fill(reference)); // 4 million code units
  assert.equal(answers[399], `http://h/d/${reference}`);
  assert.ok(memory() <= start + (1 << 20), `the module holds ${memory()} bytes, from ${start}`);
});

test("past 2 GiB of module memory, strings and bytes answer as below it", () => {
  const { api, addresses, memory } = instance(true);
  assert.ok(memory() > 2 ** 31);
  const high = () => addresses.length > 0 && addresses.every((at) => at >= 2 ** 31);

  // Bases hold no module memory; the layer's room for what a base lends, a
  // plan and the inputs lies above 2 GiB.
  const base = new api.Base("http://h/d/f");
  assert.ok(high(), `the layer's blocks are at ${addresses}`);
  const bytesBase = new api.Base(encode("http://h/d/f"));
  // Longer than any room the layer has made, and not settled by its head.
  const long = `${"x".repeat(1200)}/seg`;
  const made = addresses.length;
  assert.equal(base.resolve(long), `http://h/d/${long}`);
  assert.ok(addresses.length > made && high(), "the reference's room is above 2 GiB");

  for (const [reference, want] of [["a", "http://h/d/a"], ["/x", "http://h/x"], ["//g/y", "http://g/y"],
    ["abcdefghijkl://x", "abcdefghijkl://x"], [long, `http://h/d/${long}`]]) {
    assert.equal(base.resolve(reference), want);
    assert.deepEqual(base.resolveMany([reference]), [want]);
    assert.deepEqual(base.resolveMany(Array(40).fill(reference)), Array(40).fill(want)); // one run
    assert.equal(api.resolve(reference, "http://h/d/f"), want);
    assert.deepEqual(bytesBase.resolve(encode(reference)), encode(want));
    assert.deepEqual(api.resolve(encode(reference), encode("http://h/d/f")), encode(want));
  }
  assert.throws(() => api.resolve("/x", "no-host"), { code: "NO_HOST" });
  assert.throws(() => api.resolve(encode("//x"), encode("x")), { code: "NO_SCHEME" });
  assert.ok(high());
  // A base of 480 million units: its image crosses once, what it lends stays.
  const large = `http://h/${"d".repeat(480e6)}/f`;
  const answer = new api.Base(large).resolve("a");
  assert.equal(answer.length, large.length);
  assert.equal(answer.slice(-12), "dddddddddd/a");
});
