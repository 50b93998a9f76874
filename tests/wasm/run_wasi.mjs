// SPDX-License-Identifier: MIT
// Runs a WASI command (a .wasm with _start) under node, with this process's
// arguments after the module's path and its environment, and exits with the
// command's status: node tests/wasm/run_wasi.mjs MODULE.wasm [ARG...]
//
// node warns that WASI is experimental; that one warning is expected here and
// kept off standard error, and every other warning is printed as node would.
import { readFile } from "node:fs/promises";
import process from "node:process";

process.removeAllListeners("warning");
process.on("warning", (warning) => {
  if (warning.name === "ExperimentalWarning" && /^WASI\b/.test(warning.message)) return;
  process.stderr.write(`(node:${process.pid}) ${warning.name}: ${warning.message}\n`);
});

const [path, ...args] = process.argv.slice(2);
if (path === undefined) {
  process.stderr.write("usage: node run_wasi.mjs MODULE.wasm [ARG...]\n");
  process.exit(2);
}
// Loaded after the filter is in place: node warns when WASI is first used.
const { WASI } = await import("node:wasi");
const wasi = new WASI({ version: "preview1", args: [path, ...args], env: process.env, returnOnExit: true });
const module = await WebAssembly.compile(await readFile(path));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
