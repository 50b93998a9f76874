#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The npm package against new URL(reference, base).href, per reference, on
// the link sets of bench/links, in node: the contenders of js_bench_core.mjs
// (one character of every answer read), the fastest of several rounds of
// each, and how many of new URL's answers differ (or throw). With --native
// BUILD_DIR, the C library's prepared buffer form and absoluteURL on the same
// sets, from the benchmark of that build, beside them.
//
// Usage: node bench/js_bench.mjs PACKAGE_DIR [--native BUILD_DIR] [--rounds N]
import { readFileSync } from "node:fs";
import { execFileSync } from "node:child_process";
import { join, resolve as resolvePath } from "node:path";
import { pathToFileURL, fileURLToPath } from "node:url";
import { HEADER, PER_PAGE, SETS, linkSet, measureSet, tableLines } from "./js_bench_core.mjs";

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

const figures = native ? nativeFigures(native) : {};
const now = () => performance.now();
console.log(`node ${process.versions.node}, ${pkg.version}`);
console.log(HEADER);
for (const name of SETS) {
  const set = linkSet(readFileSync(join(links, `${name}.txt`), "utf8"));
  const extra = ["absoluteURL", "prepared_into_buffer"]
    .filter((form) => figures[`${name}/${form}`] !== undefined)
    .map((form) => ({ contender: `C: ${form}`, ns: figures[`${name}/${form}`] }));
  for (const line of tableLines(name, measureSet(pkg, set, rounds, now, PER_PAGE[name]), set.references.length, extra)) {
    console.log(line);
  }
}
