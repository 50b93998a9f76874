// SPDX-License-Identifier: MIT
// The CommonJS entry point, and in node the ES module's too: the module is
// compiled synchronously from the file beside this one, once per process, so
// that require() gives a ready API and both entry points share one module
// instance, one Base and one AbsoluteURLError.
"use strict";
const { readFileSync } = require("node:fs");
const { join } = require("node:path");
const { createApi } = require("./api.cjs");

const bytes = readFileSync(join(__dirname, "absolute_url.wasm"));
module.exports = createApi(new WebAssembly.Instance(new WebAssembly.Module(bytes), {}).exports);
