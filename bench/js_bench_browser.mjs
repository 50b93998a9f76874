#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The npm package's benchmark (js_bench_core.mjs: the same contenders, one
// character of every answer read) in headless Chromium: a server on the
// loopback address serves a page, the package and the link sets; the page
// imports the package's ES module, times the contenders and posts its table
// back, which is printed here. The page is cross-origin isolated, so that its
// clock is as fine as the browser gives.
//
// Usage: node bench/js_bench_browser.mjs PACKAGE_DIR [--rounds N] [--chromium PATH]
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { spawn } from "node:child_process";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve as resolvePath } from "node:path";
import { fileURLToPath } from "node:url";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : fallback;
};
const rounds = Number(option("--rounds", "30"));
const chromium = option("--chromium", "chromium");
if (args.length !== 1 || !(rounds > 0)) {
  console.error("usage: node bench/js_bench_browser.mjs PACKAGE_DIR [--rounds N] [--chromium PATH]");
  process.exit(2);
}
const roots = { pkg: resolvePath(args[0]), bench: fileURLToPath(new URL(".", import.meta.url)) };
const TYPES = { ".mjs": "text/javascript", ".wasm": "application/wasm", ".html": "text/html", ".txt": "text/plain" };
const ISOLATED = { "cross-origin-opener-policy": "same-origin", "cross-origin-embedder-policy": "require-corp" };

const PAGE = `<!doctype html><meta charset="utf-8"><title>absolute_url benchmark</title>
<script type="module">
  const post = (what, body) => fetch(what, { method: "POST", body: JSON.stringify(body) });
  try {
    const pkg = await import("/pkg/index.mjs");
    const { HEADER, PER_PAGE, SETS, linkSet, measureSet, tableLines } = await import("/bench/js_bench_core.mjs");
    const now = () => performance.now();
    const lines = [navigator.userAgent + ", " + pkg.version + (crossOriginIsolated ? "" : " (clock not isolated)"), HEADER];
    for (const name of SETS) {
      const set = linkSet(await (await fetch("/bench/links/" + name + ".txt")).text());
      lines.push(...tableLines(name, measureSet(pkg, set, ${rounds}, now, PER_PAGE[name]), set.references.length));
    }
    await post("/result", lines);
  } catch (e) {
    await post("/error", String(e && e.stack || e));
  }
</script>`;

let finish;
const finished = new Promise((done) => { finish = done; });
const server = createServer((request, response) => {
  const path = new URL(request.url, "http://localhost").pathname;
  if (request.method === "POST") {
    let body = "";
    request.on("data", (d) => { body += d; });
    request.on("end", () => {
      response.writeHead(204).end();
      finish({ ok: path === "/result", body: JSON.parse(body) });
    });
    return;
  }
  if (path === "/") {
    response.writeHead(200, { ...ISOLATED, "content-type": TYPES[".html"] }).end(PAGE);
    return;
  }
  const [, root, rest] = path.match(/^\/(pkg|bench)(\/.*)$/) ?? [];
  const file = root ? normalize(join(roots[root], rest)) : "";
  if (!root || !file.startsWith(roots[root])) {
    response.writeHead(404).end();
    return;
  }
  try {
    const body = readFileSync(file);
    response.writeHead(200, { ...ISOLATED, "content-type": TYPES[extname(file)] ?? "application/octet-stream" }).end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((ready) => server.listen(0, "127.0.0.1", ready));

const profile = mkdtempSync(join(tmpdir(), "absolute-url-bench-chromium-"));
const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  `--user-data-dir=${profile}`];
// Chromium's sandbox does not start as root.
if (process.getuid?.() === 0) flags.push("--no-sandbox");
const child = spawn(chromium, [...flags, `http://127.0.0.1:${server.address().port}/`],
  { stdio: ["ignore", "ignore", "pipe"] });
let errors = "";
child.stderr.on("data", (d) => { errors += d; });
const exited = new Promise((done) => child.on("close", (status) => done(status)));
const result = await Promise.race([finished, exited.then((status) => ({ ok: false, body: `chromium exited (status ${status}) before the page answered:\n${errors}` }))]);
child.kill();
await exited;
server.close();
rmSync(profile, { recursive: true, force: true });
if (!result.ok) {
  console.error(typeof result.body === "string" ? result.body : JSON.stringify(result.body));
  process.exit(1);
}
for (const line of result.body) console.log(line);
