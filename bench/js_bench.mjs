#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The npm package against new URL(reference, base).href, per reference, on
// the link sets of bench/links, in one run: the fastest of several rounds of
// each, through the public API with strings in and out, one character of
// every answer read, and how many of new URL's answers differ (or throw).
// With --native BUILD_DIR, the C library's prepared buffer form and
// absoluteURL on the same sets, from the benchmark of that build, beside
// them.
//
// Usage: node bench/js_bench.mjs PACKAGE_DIR [--native BUILD_DIR] [--rounds N]
import { readFileSync } from "node:fs";
import { execFileSync } from "node:child_process";
import { join, resolve as resolvePath } from "node:path";
import { pathToFileURL, fileURLToPath } from "node:url";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : fallback;
};
const native = option("--native", null);
const rounds = Number(option("--rounds", "30"));
if (args.length !== 1) {
  console.error("usage: node bench/js_bench.mjs PACKAGE_DIR [--native BUILD_DIR] [--rounds N]");
  process.exit(2);
}
const pkg = await import(pathToFileURL(join(resolvePath(args[0]), "index.mjs")).href);
const links = join(fileURLToPath(new URL(".", import.meta.url)), "links");

function linkSet(name) {
  const lines = readFileSync(join(links, `${name}.txt`), "utf8").split("\n");
  if (lines[lines.length - 1] === "") lines.pop();
  return { base: lines[0], references: lines.slice(1) };
}

function whatwg(reference, base) {
  try {
    return new URL(reference, base).href;
  } catch {
    return null;
  }
}

// Each contender's round repeated until it takes a few milliseconds, then
// the contenders timed in turn, `rounds` times, so that a slow spell of a
// shared machine touches them all alike; the fastest time of each, in ns per
// reference.
function measureAll(contenders, count) {
  const loops = contenders.map(([, round]) => {
    let n = 1;
    for (;;) {
      const start = process.hrtime.bigint();
      for (let i = 0; i < n; i++) round();
      if (Number(process.hrtime.bigint() - start) > 5e6) return n;
      n *= 2;
    }
  });
  const best = contenders.map(() => Infinity);
  for (let r = 0; r < rounds; r++) {
    contenders.forEach(([, round], c) => {
      const start = process.hrtime.bigint();
      for (let i = 0; i < loops[c]; i++) round();
      best[c] = Math.min(best[c], Number(process.hrtime.bigint() - start) / loops[c] / count);
    });
  }
  return best;
}

function nativeFigures(build) {
  const out = execFileSync(join(build, "bench", "absolute_url_bench"),
    ["--benchmark_filter=^(realistic|documentation)/(absoluteURL|prepared_into_buffer)$",
      "--benchmark_min_time=0.05", "--benchmark_repetitions=5"], { encoding: "utf8" });
  const figures = {};
  for (const line of out.split("\n")) {
    if (line.includes("requests")) break; // the memory table follows the timings
    const m = line.match(/^(realistic|documentation)\s+(absoluteURL|prepared_into_buffer)\s+([0-9.]+)/);
    if (m) figures[`${m[1]}/${m[2]}`] = Number(m[3]);
  }
  return figures;
}

// One character of every answer is read, as any user of it does: an answer
// joined from two slices is made whole only when it is first read, where
// new URL's href is whole already.
const read = (answer) => answer.charCodeAt(answer.length >> 1);
let sink = 0;
const figures = native ? nativeFigures(native) : {};
console.log(`node ${process.versions.node}, ${pkg.version}`);
console.log(`${"links".padEnd(15)}${"contender".padEnd(30)}${"ns/ref".padStart(9)}${"x new URL".padStart(11)}`);
for (const name of ["realistic", "documentation"]) {
  const { base, references } = linkSet(name);
  const prepared = new pkg.Base(base);
  const parts = references.map((r) => {
    const answer = pkg.resolve(r, base);
    const kept = answer.length - r.length;
    return kept >= 0 && answer.slice(kept) === r ? [base.slice(0, kept), r] : [answer.slice(0, 8), answer.slice(8)];
  });
  const differing = references.filter((r) => whatwg(r, base) !== pkg.resolve(r, base)).length;
  const contenders = [
    ["new URL(ref, base).href", () => { for (const r of references) sink += read(whatwg(r, base) ?? "?"); }],
    ["resolve", () => { for (const r of references) sink += read(pkg.resolve(r, base)); }],
    ["Base.resolve", () => { for (const r of references) sink += read(prepared.resolve(r)); }],
    ["Base.resolveMany", () => { for (const a of prepared.resolveMany(references)) sink += read(a); }],
    // The least a splice in JavaScript does: the answer joined from its two
    // parts, already known, and read.
    ["floor: known parts joined", () => { for (const [prefix, rest] of parts) sink += read(prefix + rest); }],
  ];
  const times = measureAll(contenders, references.length);
  const urlNs = times[0];
  for (const [c, [contender]] of contenders.entries()) {
    const ns = times[c];
    const note = contender.startsWith("new URL") ? `   ${differing} of ${references.length} answers differ` : "";
    console.log(`${name.padEnd(15)}${contender.padEnd(30)}${ns.toFixed(1).padStart(9)}${(urlNs / ns).toFixed(1).padStart(11)}${note}`);
  }
  for (const form of ["absoluteURL", "prepared_into_buffer"]) {
    const ns = figures[`${name}/${form}`];
    if (ns !== undefined) {
      console.log(`${name.padEnd(15)}${`C: ${form}`.padEnd(30)}${ns.toFixed(1).padStart(9)}${(urlNs / ns).toFixed(1).padStart(11)}`);
    }
  }
}
if (sink === 0.5) console.log(sink);
