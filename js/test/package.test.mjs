// SPDX-License-Identifier: MIT
// The package as users get it: `npm pack` makes the tarball, a scratch
// project installs it from the file (offline) and uses it from ESM and from
// CommonJS by its name, and the TypeScript declarations type-check what they
// should and refuse what they should (tsc, Debian's node-typescript, with its
// defaults); the unbuilt sources refuse to pack; configure refuses a native
// tool that is not there (ABSOLUTE_URL_CMAKE: the cmake that configured).
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { execFileSync, spawnSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join, resolve as resolvePath } from "node:path";
import { fileURLToPath } from "node:url";

const root = fileURLToPath(new URL("../..", import.meta.url));
const packageDir = resolvePath(process.env.ABSOLUTE_URL_PACKAGE ?? "");
const { name, version } = JSON.parse(readFileSync(join(packageDir, "package.json"), "utf8"));
const scratch = mkdtempSync(join(tmpdir(), "absolute-url-npm-"));
process.on("exit", () => rmSync(scratch, { recursive: true, force: true }));
const npm = (args, cwd) => execFileSync("npm", args, { cwd, encoding: "utf8", env: { ...process.env, npm_config_cache: join(scratch, "cache") } });

test("npm pack, then an offline install from the tarball, used from ESM and CommonJS", () => {
  const packed = JSON.parse(npm(["pack", "--json", "--pack-destination", scratch], packageDir))[0];
  const files = packed.files.map((f) => f.path).sort();
  assert.deepEqual(files, ["LICENSE", "README.md", "absolute_url.wasm", "api.cjs", "api.mjs",
    "index.cjs", "index.d.ts", "index.mjs", "package.json"]);
  const project = join(scratch, "project");
  execFileSync("mkdir", ["-p", project]);
  writeFileSync(join(project, "package.json"), JSON.stringify({ name: "scratch", private: true }));
  npm(["install", "--offline", "--no-audit", "--no-fund", join(scratch, packed.filename)], project);

  writeFileSync(join(project, "use.mjs"), `
    import { resolve, Base, version } from "${name}";
    console.log(resolve("img/a.png", "http://example.com/dir/page.html"), new Base("http://h/d/f").resolve("/x"), version);`);
  writeFileSync(join(project, "use.cjs"), `
    const { resolve, Base, AbsoluteURLError } = require("${name}");
    let code = ""; try { resolve("//a", "xx"); } catch (e) { code = e instanceof AbsoluteURLError ? e.code : "?"; }
    console.log(resolve("img/a.png", "http://example.com/dir/page.html"), new Base("http://h/d/f").resolveMany(["a"])[0], code);`);
  assert.equal(execFileSync("node", ["use.mjs"], { cwd: project, encoding: "utf8" }),
    `http://example.com/dir/img/a.png http://h/x ${version}\n`);
  assert.equal(execFileSync("node", ["use.cjs"], { cwd: project, encoding: "utf8" }),
    "http://example.com/dir/img/a.png http://h/d/a NO_SCHEME\n");
});

test("the WebAssembly module: under 16 KB, with no imports", () => {
  const bytes = readFileSync(join(packageDir, "absolute_url.wasm"));
  assert.ok(bytes.length < 16 * 1024, `${bytes.length} bytes`);
  assert.deepEqual(WebAssembly.Module.imports(new WebAssembly.Module(bytes)), []);
});

test("the declarations: what must type-check does, what must not does not, under tsc's defaults", (t) => {
  const tsc = process.env.ABSOLUTE_URL_TSC ?? "tsc";
  if (spawnSync(tsc, ["--version"]).status !== 0) {
    t.skip("no tsc (Debian's node-typescript)");
    return;
  }
  const project = join(scratch, "project");
  writeFileSync(join(project, "check.ts"), `
    import { resolve, Base, AbsoluteURLError, version } from "${name}";
    const a: string = resolve("a", "http://h/");
    const b: Uint8Array = resolve(new Uint8Array(1), new Uint8Array(1), { fallback: true });
    const s = new Base("http://h/");
    const t: string = s.resolve("a");
    const u: string[] = s.resolveMany(["a", "b"]);
    const v: Uint8Array[] = new Base(new Uint8Array(1)).resolveMany([new Uint8Array(1)]);
    const w: string = s.text;
    try { resolve("//a", "xx"); } catch (e) { if (e instanceof AbsoluteURLError) { const c: "NO_SCHEME" | "NO_HOST" = e.code; console.log(c); } }
    const x: string = version;
    // @ts-expect-error: a string reference against bytes
    resolve("a", new Uint8Array(1));
    // @ts-expect-error: bytes against a string base
    s.resolve(new Uint8Array(1));
    // @ts-expect-error: a string base answers strings
    const y: Uint8Array = s.resolve("a");
    // @ts-expect-error: the text cannot be set
    s.text = "x";
    // @ts-expect-error: no such option
    resolve("a", "b", { fallbak: true });
    // @ts-expect-error: options are an object or left out
    resolve("a", "b", null);
    s.free();
    console.log(a, b, t, u, v, w, x, y);
  `);
  // As a user runs it: --strict and nothing else, so the target and the
  // libraries are tsc's own defaults.
  const run = spawnSync(tsc, ["--strict", "--noEmit", "check.ts"], { cwd: project, encoding: "utf8" });
  assert.equal(run.status, 0, run.stdout + run.stderr);
});

test("npm pack of the unbuilt sources refuses, saying to build first", () => {
  const unbuilt = join(scratch, "unbuilt");
  execFileSync("mkdir", ["-p", unbuilt]);
  for (const file of ["package.json", "README.md"]) {
    writeFileSync(join(unbuilt, file), readFileSync(join(root, "js", file)));
  }
  const run = spawnSync("npm", ["pack", "--pack-destination", unbuilt], {
    cwd: unbuilt, encoding: "utf8", env: { ...process.env, npm_config_cache: join(scratch, "cache") },
  });
  assert.notEqual(run.status, 0, run.stdout);
  assert.match(run.stderr, /build the package first/);
  assert.deepEqual(readdirSync(unbuilt).sort(), ["README.md", "package.json"]);
});

test("configure refuses an ABSOLUTE_URL_NATIVE_TOOL that does not exist", (t) => {
  const cmake = process.env.ABSOLUTE_URL_CMAKE;
  if (!cmake) {
    t.skip("ABSOLUTE_URL_CMAKE is not set");
    return;
  }
  const missing = join(scratch, "no-such-build", "absolute-url");
  const run = spawnSync(cmake, ["-S", root, "-B", join(scratch, "configure"),
    "--toolchain", join(root, "cmake", "toolchains", "wasm32-wasi.cmake"),
    `-DABSOLUTE_URL_NATIVE_TOOL=${missing}`], { encoding: "utf8" });
  assert.notEqual(run.status, 0);
  assert.match(run.stderr.replace(/\s+/g, " "), new RegExp(`ABSOLUTE_URL_NATIVE_TOOL: there is no ${missing}; build the native tool first`));
});
