// SPDX-License-Identifier: MIT
// The ES module entry point. In node it is the CommonJS entry's API itself,
// so that a program (or two of its dependencies) importing one and requiring
// the other gets one module instance and one AbsoluteURLError. In a browser
// the module is fetched from beside this file before the importer runs (a
// top-level await: importers need none).
async function load() {
  if (typeof process === "object" && process.versions && process.versions.node) {
    const { createRequire } = await import("node:module");
    return createRequire(import.meta.url)("./index.cjs");
  }
  const { createApi } = await import("./api.mjs");
  const response = await fetch(new URL("./absolute_url.wasm", import.meta.url));
  const { instance } = await WebAssembly.instantiate(await response.arrayBuffer(), {});
  return createApi(instance.exports);
}

const api = await load();

export const { resolve, serves, Base, AbsoluteURLError, version } = api;
export default api;
