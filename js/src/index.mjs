// SPDX-License-Identifier: MIT
// The ES module entry point. In node the module is compiled synchronously
// from the file beside this one; in a browser it is fetched from beside this
// one, before the importer runs (a top-level await: importers need none).
import { createApi } from "./api.mjs";

const url = new URL("./absolute_url.wasm", import.meta.url);

async function load() {
  if (typeof process === "object" && process.versions && process.versions.node) {
    const { readFileSync } = await import("node:fs");
    return new WebAssembly.Instance(new WebAssembly.Module(readFileSync(url)), {}).exports;
  }
  const response = await fetch(url);
  const { instance } = await WebAssembly.instantiate(await response.arrayBuffer(), {});
  return instance.exports;
}

const api = createApi(await load());

export const { resolve, Base, AbsoluteURLError, version } = api;
export default api;
