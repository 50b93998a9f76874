// SPDX-License-Identifier: MIT
// The CommonJS entry point: the module is compiled synchronously from the
// file beside this one, so that require() gives a ready API.
"use strict";
const { readFileSync } = require("node:fs");
const { join } = require("node:path");
const { createApi } = require("./api.cjs");

const bytes = readFileSync(join(__dirname, "absolute_url.wasm"));
const api = createApi(new WebAssembly.Instance(new WebAssembly.Module(bytes), {}).exports);

module.exports = api;
