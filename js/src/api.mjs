// SPDX-License-Identifier: MIT
// The JavaScript face of absolute_url over its WebAssembly module. The module
// is the one source of answers: it is asked for the plan (how much of the
// base to keep, how much of the reference to skip, or why it cannot lend),
// and the answer is built here from slices of the inputs, so that each call
// crosses into the module once and nothing is decoded on the way back.
//
// A string crosses as an image of one byte per UTF-16 code unit: an ASCII
// code unit as itself, any other as 0x80. The splice decides on ASCII bytes
// alone, as it does on UTF-8, so its offsets index the string itself: the
// answer is a prefix of the base and a suffix of the reference, code unit for
// code unit, lone surrogates included. A reference crosses as the image of
// its first few code units, which settle most references; the module asks
// for the whole image when they do not.

const OK = 0;
const TOO_SMALL = 4; // the prefix did not settle the reference
const HEAD = 12; // code units of a reference sent first
const CODES = { 1: "NO_SCHEME", 2: "NO_HOST" };
const MESSAGES = {
  NO_SCHEME: "the base has no scheme to lend to the network-path reference",
  NO_HOST: "the base has no host to lend to the absolute-path reference",
};

/** The error for a reference that the base cannot serve. */
export class AbsoluteURLError extends Error {
  constructor(code, reference) {
    const shown = typeof reference === "string" ? JSON.stringify(reference) : `bytes(${reference.length})`;
    super(`${MESSAGES[code]} ${shown}`);
    this.name = "AbsoluteURLError";
    this.code = code;
    this.reference = reference;
  }
}

function kindOf(value) {
  if (typeof value === "string") return "string";
  if (value instanceof Uint8Array) return "bytes";
  return null;
}

function describe(value) {
  if (value === null) return "null";
  if (typeof value === "object") return value.constructor ? value.constructor.name : "object";
  return typeof value;
}

function fallbackOf(options) {
  if (options === undefined) return false;
  if (options === null || typeof options !== "object") {
    throw new TypeError(`options must be an object, not ${describe(options)}`);
  }
  return Boolean(options.fallback);
}

/** The API over an instantiated module's exports. */
export function createApi(wasm) {
  let bytes = new Uint8Array(wasm.memory.buffer);
  let words = new Uint32Array(wasm.memory.buffer);

  // Views of the module's memory, made again once it has grown.
  const fresh = () => {
    if (bytes.buffer !== wasm.memory.buffer) {
      bytes = new Uint8Array(wasm.memory.buffer);
      words = new Uint32Array(wasm.memory.buffer);
    }
  };

  const allocate = (size) => {
    const at = wasm.malloc(Math.max(size, 1));
    if (at === 0) throw new RangeError("absolute_url: out of WebAssembly memory");
    fresh();
    return at;
  };

  // Two words for the plan's answers, then room for the inputs, grown as
  // needed.
  const plan = allocate(8);
  let scratch = 0;
  let scratchSize = 0;
  const room = (size) => {
    if (size > scratchSize) {
      if (scratch !== 0) wasm.free(scratch);
      scratchSize = Math.max(size, 2 * scratchSize, 256);
      scratch = allocate(scratchSize);
    }
    return scratch;
  };

  // Writes the image of the first `count` code units (or bytes) of `value`
  // at `at`; strings through a loop, which the JIT makes cheaper than a call
  // out.
  const writeHead = (value, count, at) => {
    if (typeof value === "string") {
      for (let i = 0; i < count; i++) {
        const c = value.charCodeAt(i);
        bytes[at + i] = c < 0x80 ? c : 0x80;
      }
    } else {
      bytes.set(count === value.length ? value : value.subarray(0, count), at);
    }
  };
  const write = (value, at) => writeHead(value, value.length, at);

  const joinBytes = (base, kept, reference, skipped) => {
    const out = new Uint8Array(kept + reference.length - skipped);
    out.set(base.subarray(0, kept));
    out.set(reference.subarray(skipped), kept);
    return out;
  };

  // A reference the base cannot serve: itself with `fallback`, else the error.
  const failure = (status, reference, fallback) => {
    if (fallback) return typeof reference === "string" ? reference : reference.slice();
    throw new AbsoluteURLError(CODES[status], reference);
  };

  // The base of the last one-shot call with a string base, prepared: links
  // come many to a page, and a prepared base answers as the base does.
  let lastText = null;
  let lastBase = null;

  /** Resolves `reference` against `base`: both strings or both Uint8Array. */
  function resolve(reference, base, options) {
    const fallback = fallbackOf(options);
    const kind = kindOf(reference);
    if (kind === null || kind !== kindOf(base)) {
      throw new TypeError(
        `the reference and the base must be both strings or both Uint8Array, not ${describe(reference)} and ${describe(base)}`);
    }
    if (kind === "string") {
      if (base !== lastText) {
        lastBase = new Base(base);
        lastText = base;
      }
      return lastBase.resolve(reference, options);
    }
    const at = room(reference.length + base.length);
    write(reference, at);
    write(base, at + reference.length);
    const status = wasm.absoluteURLPlan(at, reference.length, at + reference.length, base.length,
      plan, plan + 4);
    if (status !== OK) return failure(status, reference, fallback);
    return joinBytes(base, words[plan >>> 2], reference, words[(plan >>> 2) + 1]);
  }

  // The module memory of each Base (its text and its prepared value), freed
  // when the Base is collected.
  const registry = typeof FinalizationRegistry === "function"
    ? new FinalizationRegistry((at) => wasm.free(at))
    : null;
  const kPrepared = 16; // sizeof(absoluteURLBase) on wasm32

  /** A base prepared once for many references; immutable. */
  class Base {
    #text;
    #kind;
    #prepared;
    #keptLast = -1; // the last prefix of the base joined, kept for the next
    #prefixLast = "";

    constructor(text) {
      const kind = kindOf(text);
      if (kind === null) throw new TypeError(`a base must be a string or a Uint8Array, not ${describe(text)}`);
      this.#kind = kind;
      this.#text = kind === "string" ? text : text.slice();
      const at = allocate(kPrepared + text.length);
      write(this.#text, at + kPrepared);
      wasm.absoluteURLPrepareBase(at, at + kPrepared, text.length);
      this.#prepared = at;
      if (registry !== null) registry.register(this, at);
    }

    /** The base's text: the string, or a copy of its bytes. */
    get text() {
      return this.#kind === "string" ? this.#text : this.#text.slice();
    }

    #plan(reference) {
      if (kindOf(reference) !== this.#kind) {
        throw new TypeError(`the reference must be a ${this.#kind === "string" ? "string" : "Uint8Array"}, as the base is, not ${describe(reference)}`);
      }
      const length = reference.length;
      const at = room(length);
      if (length > HEAD) {
        writeHead(reference, HEAD, at);
        const status = wasm.absoluteURLPlanPreparedPrefix(this.#prepared, at, HEAD, length, plan,
          plan + 4);
        if (status !== TOO_SMALL) return status;
      }
      write(reference, at);
      return wasm.absoluteURLPlanPrepared(this.#prepared, at, length, plan, plan + 4);
    }

    // The answer of the plan in `plan`: `kept` units of the base, then the
    // reference from `skipped`; or the failure.
    #answer(status, reference, fallback) {
      if (status !== OK) return failure(status, reference, fallback);
      const kept = words[plan >>> 2];
      const skipped = words[(plan >>> 2) + 1];
      if (this.#kind !== "string") return joinBytes(this.#text, kept, reference, skipped);
      if (kept !== this.#keptLast) {
        this.#keptLast = kept;
        this.#prefixLast = this.#text.slice(0, kept);
      }
      return skipped === 0 ? this.#prefixLast + reference : this.#prefixLast + reference.slice(skipped);
    }

    /** Resolves `reference` against this base. */
    resolve(reference, options) {
      const fallback = fallbackOf(options);
      return this.#answer(this.#plan(reference), reference, fallback);
    }

    /** Resolves every reference of an iterable, in order, into an array. */
    resolveMany(references, options) {
      const fallback = fallbackOf(options);
      if (references === null || references === undefined ||
          typeof references[Symbol.iterator] !== "function") {
        throw new TypeError(`resolveMany takes an iterable of references, not ${describe(references)}`);
      }
      const list = Array.isArray(references) ? references : Array.from(references);
      const answers = new Array(list.length);
      for (let i = 0; i < list.length; i++) {
        const reference = list[i];
        answers[i] = this.#answer(this.#plan(reference), reference, fallback);
      }
      return answers;
    }
  }

  const versionAt = wasm.absoluteURLVersion();
  fresh();
  let version = "";
  for (let i = versionAt; bytes[i] !== 0; i++) version += String.fromCharCode(bytes[i]);

  return { resolve, Base, AbsoluteURLError, version };
}
