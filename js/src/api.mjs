// SPDX-License-Identifier: MIT
// The JavaScript face of absolute_url over its WebAssembly module. The module
// is the one source of answers: it is asked for the plan (how much of the
// base to keep, how much of the reference to skip, or why it cannot lend),
// and the answer is built here from slices of the inputs, so that each call
// crosses into the module once and nothing is decoded on the way back. The
// message of a reference that the base cannot serve is the module's too
// (absoluteURLMessage), read back as the UTF-8 it is.
//
// A string crosses as an image of one byte per UTF-16 code unit: an ASCII
// code unit as itself, any other as 0x80. The splice decides on ASCII bytes
// alone, as it does on UTF-8, so its offsets index the string itself: the
// answer is a prefix of the base and a suffix of the reference, code unit for
// code unit, lone surrogates included. A reference crosses as the image of
// its first few code units, which settle most references; the module says
// when they do not, and is then given the whole image.
//
// Module addresses are unsigned: past 2 GiB of module memory a 32-bit value
// read as signed would be negative, so every one is taken with `>>> 0`.

// Code units (or bytes) of a reference sent first: a string's cross as the
// three words of absoluteURLPlanPreparedHead, a byte reference's through
// memory.
const HEAD = 12;
// A run of resolveMany's string references crossing at once: at most so
// many, of at most so many code units in all, so that its room in module
// memory stays small.
const RUN = 4096;
const RUN_LEAST = 16; // fewer go one by one: a run's crossing costs more
const RUN_TEXT = 65536;

/** The error for a reference that the base cannot serve: the module's message, the whole reference. */
export class AbsoluteURLError extends Error {
  constructor(code, reference, message) {
    super(message);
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

// A copy of bytes as a plain Uint8Array: a node Buffer's slice() is a view of
// the same memory, which its owner may still change.
const copyOf = (bytes) => new Uint8Array(bytes);
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The UTF-8 length of `text` from its unit `from` on: a lone surrogate takes
// three bytes, as a character of its value would.
function utf8Length(text, from) {
  const count = text.length;
  let length = 0;
  for (let i = from; i < count; i++) {
    const unit = text.charCodeAt(i);
    if (unit < 0x80) length += 1;
    else if (unit < 0x800) length += 2;
    else if (unit < 0xdc00 && unit >= 0xd800 && i + 1 < count && (text.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
      length += 4;
      i++;
    } else length += 3;
  }
  return length;
}

/** The API over an instantiated module's exports. */
export function createApi(wasm) {
  // What the module says of its own interface, read once.
  const BASE_SIZE = wasm.absoluteURLBaseSize() >>> 0; // sizeof(absoluteURLBase)
  const OK = wasm.absoluteURLStatusOk();
  const UNSETTLED = wasm.absoluteURLStatusUnsettled(); // the head did not settle the reference
  const CODES = { [wasm.absoluteURLStatusNoScheme()]: "NO_SCHEME", [wasm.absoluteURLStatusNoHost()]: "NO_HOST" };
  const SHOWN = wasm.absoluteURLMessageShown(); // bytes of a reference that a message shows at most
  const MESSAGE_SIZE = wasm.absoluteURLMessageSize(); // room for any message, its NUL included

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
    const at = wasm.malloc(Math.max(size, 1)) >>> 0;
    if (at === 0) throw new RangeError("absolute_url: out of WebAssembly memory");
    fresh();
    return at;
  };

  // Two words for the plan's answers, then room for the inputs, grown as
  // needed and reused by every call.
  const plan = allocate(8);
  const keptWord = plan >>> 2;
  const skippedWord = keptWord + 1;
  let scratch = 0;
  let scratchSize = 0;
  const room = (size) => {
    if (size > scratchSize) {
      const grown = Math.max(size, 2 * scratchSize, 256);
      if (scratch !== 0) wasm.free(scratch);
      scratch = 0;
      scratchSize = 0;
      scratch = allocate(grown);
      scratchSize = grown;
    }
    return scratch;
  };

  const image = (unit) => (unit < 0x80 ? unit : 0x80); // a code unit's byte in the image

  // Writes the image of the first `count` code units (or bytes) of `value`
  // at `at`; strings through a loop, which the JIT makes cheaper than a call
  // out.
  const writeHead = (value, count, at) => {
    if (typeof value === "string") {
      for (let i = 0; i < count; i++) {
        bytes[at + i] = image(value.charCodeAt(i));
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

  // The module's message for a reference that the base cannot serve, from
  // the UTF-8 of its head alone (whole characters, until there are at least
  // the SHOWN + 3 bytes that the module asks for) and its whole length, so
  // that a long reference is never converted. A lone surrogate crosses as the
  // three bytes a character of its value would take, which the message shows
  // escaped (U+D800 as \xed\xa0\x80): the message names the very code units
  // of the reference, as the answers keep them. The room, made at the first
  // failure, is the message's, then the head's: SHOWN + 2 bytes and one
  // character of at most four.
  let messageAt = 0;
  const message = (status, reference) => {
    if (messageAt === 0) messageAt = allocate(MESSAGE_SIZE + SHOWN + 6);
    const headAt = messageAt + MESSAGE_SIZE;
    let shown = 0;
    let length;
    if (typeof reference === "string") {
      const count = reference.length;
      let i = 0;
      while (i < count && shown < SHOWN + 3) {
        let unit = reference.charCodeAt(i++);
        if (unit < 0x80) {
          bytes[headAt + shown++] = unit;
          continue;
        }
        if (unit < 0x800) {
          bytes[headAt + shown++] = 0xc0 | unit >> 6;
        } else {
          if ((unit & 0xfc00) === 0xd800 && i < count && (reference.charCodeAt(i) & 0xfc00) === 0xdc00) {
            unit = 0x10000 + ((unit & 0x3ff) << 10) + (reference.charCodeAt(i++) & 0x3ff);
            bytes[headAt + shown++] = 0xf0 | unit >> 18;
            bytes[headAt + shown++] = 0x80 | (unit >> 12 & 0x3f);
          } else {
            bytes[headAt + shown++] = 0xe0 | unit >> 12;
          }
          bytes[headAt + shown++] = 0x80 | (unit >> 6 & 0x3f);
        }
        bytes[headAt + shown++] = 0x80 | (unit & 0x3f);
      }
      length = shown + utf8Length(reference, i);
    } else {
      shown = Math.min(reference.length, SHOWN + 3);
      bytes.set(reference.subarray(0, shown), headAt);
      length = reference.length;
    }
    const size = wasm.absoluteURLMessage(messageAt, MESSAGE_SIZE, status, headAt, shown, length) >>> 0;
    return decoder.decode(bytes.subarray(messageAt, messageAt + size));
  };

  // A reference the base cannot serve: itself with `fallback` (bytes as a
  // copy, as every answer is), else the error.
  const failure = (status, reference, fallback) => {
    if (fallback) return typeof reference === "string" ? reference : copyOf(reference);
    throw new AbsoluteURLError(CODES[status], reference, message(status, reference));
  };

  // A base in module memory: its prepared value, then the image of its text,
  // in one block that is reused while the texts put into it fit. The last
  // prefixes of a string base joined are kept for the next answers.
  class Slot {
    constructor() {
      this.at = 0;
      this.capacity = 0;
      this.text = null;
      this.kind = null;
      this.forget();
    }

    // Prepares `text` (a string, or bytes that are the slot's own) here.
    load(text, kind) {
      const size = BASE_SIZE + text.length;
      if (size > this.capacity) {
        this.release();
        this.at = allocate(size);
        this.capacity = size;
      }
      this.text = text;
      this.kind = kind;
      this.forget();
      write(text, this.at + BASE_SIZE);
      wasm.absoluteURLPrepareBase(this.at, this.at + BASE_SIZE, text.length);
    }

    release() {
      if (this.at !== 0) wasm.free(this.at);
      this.at = 0;
      this.capacity = 0;
      this.text = null;
    }

    // The status of the plan for `reference`, left in `plan`.
    plan(reference) {
      if (kindOf(reference) !== this.kind) {
        throw new TypeError(`the reference must be a ${this.kind === "string" ? "string" : "Uint8Array"}, as the base is, not ${describe(reference)}`);
      }
      const length = reference.length;
      if (this.kind === "string") {
        // The head of a string crosses as the call's arguments, four code
        // units to a word (the first in the low byte), so that no unit is
        // stored into module memory one at a time.
        const r = reference;
        let c0 = length > 0 ? r.charCodeAt(0) : 0, c1 = length > 1 ? r.charCodeAt(1) : 0;
        let c2 = length > 2 ? r.charCodeAt(2) : 0, c3 = length > 3 ? r.charCodeAt(3) : 0;
        let c4 = length > 4 ? r.charCodeAt(4) : 0, c5 = length > 5 ? r.charCodeAt(5) : 0;
        let c6 = length > 6 ? r.charCodeAt(6) : 0, c7 = length > 7 ? r.charCodeAt(7) : 0;
        let c8 = length > 8 ? r.charCodeAt(8) : 0, c9 = length > 9 ? r.charCodeAt(9) : 0;
        let c10 = length > 10 ? r.charCodeAt(10) : 0, c11 = length > 11 ? r.charCodeAt(11) : 0;
        if ((c0 | c1 | c2 | c3 | c4 | c5 | c6 | c7 | c8 | c9 | c10 | c11) >= 0x80) {
          c0 = image(c0); c1 = image(c1); c2 = image(c2); c3 = image(c3); c4 = image(c4); c5 = image(c5);
          c6 = image(c6); c7 = image(c7); c8 = image(c8); c9 = image(c9); c10 = image(c10); c11 = image(c11);
        }
        const status = wasm.absoluteURLPlanPreparedHead(this.at, c0 | c1 << 8 | c2 << 16 | c3 << 24,
          c4 | c5 << 8 | c6 << 16 | c7 << 24, c8 | c9 << 8 | c10 << 16 | c11 << 24, length, plan);
        if (status !== UNSETTLED) return status;
        const at = room(length);
        write(reference, at);
        return wasm.absoluteURLPlanPrepared(this.at, at, length, plan, plan + 4);
      }
      const at = room(length);
      if (length > HEAD) {
        writeHead(reference, HEAD, at);
        const status = wasm.absoluteURLPlanPreparedPrefix(this.at, at, HEAD, length, plan, plan + 4);
        if (status !== UNSETTLED) return status;
      }
      write(reference, at);
      return wasm.absoluteURLPlanPrepared(this.at, at, length, plan, plan + 4);
    }

    // The answer of the plan in `plan`: `kept` units of the base, then the
    // reference from `skipped`; or the failure.
    answer(status, reference, fallback) {
      if (status !== OK) return failure(status, reference, fallback);
      const kept = words[keptWord];
      const skipped = words[skippedWord];
      if (this.kind !== "string") return joinBytes(this.text, kept, reference, skipped);
      return this.joined(kept, reference, skipped);
    }

    // The prefixes of the base last joined, four of them, as a base lends
    // few: its scheme, its host, its directory, itself, or nothing.
    forget() {
      this.kept0 = this.kept1 = this.kept2 = this.kept3 = -1;
      this.prefix0 = this.prefix1 = this.prefix2 = this.prefix3 = "";
      this.next = 0;
    }

    prefix(kept) {
      if (kept === this.kept0) return this.prefix0;
      if (kept === this.kept1) return this.prefix1;
      if (kept === this.kept2) return this.prefix2;
      if (kept === this.kept3) return this.prefix3;
      const prefix = this.text.slice(0, kept);
      switch (this.next) {
        case 0: this.kept0 = kept; this.prefix0 = prefix; break;
        case 1: this.kept1 = kept; this.prefix1 = prefix; break;
        case 2: this.kept2 = kept; this.prefix2 = prefix; break;
        default: this.kept3 = kept; this.prefix3 = prefix; break;
      }
      this.next = (this.next + 1) & 3;
      return prefix;
    }

    // `kept` units of the string base, then the reference from `skipped`.
    joined(kept, reference, skipped) {
      return skipped === 0 ? this.prefix(kept) + reference : this.prefix(kept) + reference.slice(skipped);
    }

    // The answers of `list` into `answers`, in order. String references go
    // over in runs, laid end to end in one crossing (their text encoded by
    // the engine, which is an image when every unit is ASCII) and planned in
    // one call; any other reference, or one too long for a run, goes alone,
    // in its turn, so that errors come in the order they would one by one.
    answerMany(list, answers, fallback) {
      const count = list.length;
      let i = 0;
      while (i < count) {
        let end = i;
        let total = 0;
        if (this.kind === "string") {
          while (end < count && end - i < RUN) {
            const reference = list[end];
            if (typeof reference !== "string" || total + reference.length > RUN_TEXT) break;
            total += reference.length;
            end++;
          }
        }
        if (end - i < RUN_LEAST) {
          const reference = list[i];
          answers[i] = this.answer(this.plan(reference), reference, fallback);
          i++;
          continue;
        }
        const n = end - i;
        // The plans' words, then the lengths, then the text.
        const plansAt = room(16 * n + total);
        const lengthsAt = plansAt + 12 * n;
        const textAt = lengthsAt + 4 * n;
        const text = i === 0 && end === count ? list.join("") : list.slice(i, end).join("");
        for (let k = 0; k < n; k++) words[(lengthsAt >>> 2) + k] = list[i + k].length;
        if (encoder.encodeInto(text, bytes.subarray(textAt, textAt + total)).read !== total) {
          write(text, textAt); // a unit past ASCII: the image, unit by unit
        }
        wasm.absoluteURLPlanPreparedMany(this.at, textAt, lengthsAt, n, plansAt);
        for (let k = 0, w = plansAt >>> 2; k < n; k++, w += 3) {
          const reference = list[i + k];
          const status = words[w];
          answers[i + k] = status === OK ? this.joined(words[w + 1], reference, words[w + 2])
            : failure(status, reference, fallback);
        }
        i = end;
      }
    }
  }

  // One-shot calls with a string base prepare it into this one slot, which
  // the next base overwrites: a page's links, asked in a row, prepare it
  // once, and no calling pattern leaves anything behind.
  const oneShot = new Slot();

  /** Resolves `reference` against `base`: both strings or both Uint8Array. */
  function resolve(reference, base, options) {
    const fallback = fallbackOf(options);
    const kind = kindOf(reference);
    if (kind === null || kind !== kindOf(base)) {
      throw new TypeError(
        `the reference and the base must be both strings or both Uint8Array, not ${describe(reference)} and ${describe(base)}`);
    }
    if (kind === "string") {
      if (base !== oneShot.text) oneShot.load(base, kind);
      return oneShot.answer(oneShot.plan(reference), reference, fallback);
    }
    const at = room(reference.length + base.length);
    write(reference, at);
    write(base, at + reference.length);
    const status = wasm.absoluteURLPlan(at, reference.length, at + reference.length, base.length,
      plan, plan + 4);
    if (status !== OK) return failure(status, reference, fallback);
    return joinBytes(base, words[keptWord], reference, words[skippedWord]);
  }

  // The module memory of a Base that is not freed goes back when the Base is
  // collected; a long-lived program that makes many calls free() instead.
  const registry = typeof FinalizationRegistry === "function"
    ? new FinalizationRegistry((slot) => slot.release())
    : null;

  const freed = () => new TypeError("this Base has been freed; make another");

  /** A base prepared once for many references; immutable. */
  class Base {
    #slot;

    constructor(text) {
      const kind = kindOf(text);
      if (kind === null) throw new TypeError(`a base must be a string or a Uint8Array, not ${describe(text)}`);
      const slot = new Slot();
      slot.load(kind === "string" ? text : copyOf(text), kind);
      this.#slot = slot;
      if (registry !== null) registry.register(this, slot, this);
    }

    /** The base's text: the string, or a copy of its bytes. */
    get text() {
      const slot = this.#slot;
      if (slot === null) throw freed();
      return slot.kind === "string" ? slot.text : copyOf(slot.text);
    }

    /** Resolves `reference` against this base. */
    resolve(reference, options) {
      const fallback = fallbackOf(options);
      const slot = this.#slot;
      if (slot === null) throw freed();
      return slot.answer(slot.plan(reference), reference, fallback);
    }

    /** Resolves every reference of an iterable, in order, into an array. */
    resolveMany(references, options) {
      const fallback = fallbackOf(options);
      const slot = this.#slot;
      if (slot === null) throw freed();
      if (references === null || references === undefined ||
          typeof references[Symbol.iterator] !== "function") {
        throw new TypeError(`resolveMany takes an iterable of references, not ${describe(references)}`);
      }
      const list = Array.isArray(references) ? references : Array.from(references);
      const answers = new Array(list.length);
      slot.answerMany(list, answers, fallback);
      return answers;
    }

    /** Gives the base's module memory back now; a second call does nothing. */
    free() {
      const slot = this.#slot;
      if (slot === null) return;
      this.#slot = null;
      if (registry !== null) registry.unregister(this);
      slot.release();
    }
  }
  if (typeof Symbol.dispose === "symbol") {
    Object.defineProperty(Base.prototype, Symbol.dispose, {
      value: Base.prototype.free, writable: true, configurable: true,
    });
  }

  /**
   * Whether the splice serves `reference` as a browser follows it from the
   * page: true for relative paths, absolute paths and network paths; false
   * for "", "#..." and "?..." (the page itself) and a reference that names a
   * scheme of its own ("mailto:", "tel:", "h2://"). The library's rule, on the
   * image of the string (it decides on ASCII alone) or on the bytes.
   */
  function serves(reference) {
    if (kindOf(reference) === null) {
      throw new TypeError(`a reference must be a string or a Uint8Array, not ${describe(reference)}`);
    }
    const at = room(reference.length);
    write(reference, at);
    return wasm.absoluteURLServes(at, reference.length) !== 0;
  }

  const versionAt = wasm.absoluteURLVersion() >>> 0;
  fresh();
  let version = "";
  for (let i = versionAt; bytes[i] !== 0; i++) version += String.fromCharCode(bytes[i]);

  return { resolve, serves, Base, AbsoluteURLError, version };
}
