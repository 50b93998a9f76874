// SPDX-License-Identifier: MIT
// The ES module in a real browser: headless Chromium loads a page from a
// server on the loopback address, the page imports the package's index.mjs
// (which fetches the module beside it) and writes a few answers into itself.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { spawn, spawnSync } from "node:child_process";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve as resolvePath } from "node:path";

const packageDir = resolvePath(process.env.ABSOLUTE_URL_PACKAGE ?? "");
const chromium = process.env.ABSOLUTE_URL_CHROMIUM ?? "chromium";
const TYPES = { ".mjs": "text/javascript", ".wasm": "application/wasm", ".html": "text/html" };

const PAGE = `<!doctype html><meta charset="utf-8"><title>absolute_url</title>
<pre id="out">loading</pre>
<script type="module">
  import { resolve, Base, AbsoluteURLError, version } from "./index.mjs";
  let code = "";
  try { resolve("//a", "xx"); } catch (e) { code = e instanceof AbsoluteURLError ? e.code : String(e); }
  document.getElementById("out").textContent = JSON.stringify([
    resolve("img/a.png", "http://example.com/dir/page.html"),
    new Base("http://example.com/dir/page.html").resolveMany(["/about", "//c", "é"]),
    code, version]);
</script>`;

test("the ES module answers in headless Chromium", async (t) => {
  if (spawnSync(chromium, ["--version"]).status !== 0) {
    t.skip("no chromium (Debian's package chromium)");
    return;
  }
  const server = createServer((request, response) => {
    const path = new URL(request.url, "http://localhost").pathname;
    if (path === "/") {
      response.writeHead(200, { "content-type": TYPES[".html"] }).end(PAGE);
      return;
    }
    const file = normalize(join(packageDir, path));
    if (!file.startsWith(packageDir)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = readFileSync(file);
      response.writeHead(200, { "content-type": TYPES[extname(file)] ?? "application/octet-stream" }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
  const profile = mkdtempSync(join(tmpdir(), "absolute-url-chromium-"));
  try {
    const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      `--user-data-dir=${profile}`, "--virtual-time-budget=10000", "--dump-dom"];
    // Chromium's sandbox does not start as root; users are not root.
    if (process.getuid?.() === 0) flags.push("--no-sandbox");
    const run = await new Promise((done) => {
      const child = spawn(chromium, [...flags, `http://127.0.0.1:${server.address().port}/`]);
      let out = "";
      child.stdout.on("data", (d) => { out += d; });
      child.on("close", (status) => done({ status, out }));
    });
    const shown = run.out.match(/<pre id="out">([^<]*)<\/pre>/);
    assert.ok(shown, `no page in chromium's output (status ${run.status})`);
    const version = JSON.parse(readFileSync(join(packageDir, "package.json"), "utf8")).version;
    assert.deepEqual(JSON.parse(shown[1].replaceAll("&quot;", '"').replaceAll("&amp;", "&")), [
      "http://example.com/dir/img/a.png",
      ["http://example.com/about", "http://c", "http://example.com/dir/é"],
      "NO_SCHEME", version]);
  } finally {
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
