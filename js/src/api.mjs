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
// A base's image crosses once, when it is taken: the module answers what it
// lends (three lengths, absoluteURLLends), which the layer keeps beside the
// text and puts back in one place of module memory when a reference is asked
// of that base after another's. No base lives in module memory, so nothing
// is ever freed or finalized for one.
//
// Module addresses are unsigned: past 2 GiB of module memory a 32-bit value
// read as signed would be negative, so every one is taken with `>>> 0`.

// A run of resolveMany's string references crossing at once: at most so
// many, of at most so many code units in all, so that its room in module
// memory stays small.
const RUN = 4096;
const RUN_LEAST = 16; // fewer go one by one: a run's crossing costs more
const RUN_TEXT = 65536;
// The length from which the engine's encoder writes a string's image faster
// than a loop does: node's is a cheap call; a browser's costs about as much
// as the loop over 300 units.
const IN_NODE = typeof process === "object" && process !== null && typeof process.versions === "object" &&
  process.versions !== null && typeof process.versions.node === "string";
const ENCODER_LEAST = IN_NODE ? 24 : 320;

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
  const OK = wasm.absoluteURLStatusOk();
  const UNSETTLED = wasm.absoluteURLStatusUnsettled(); // the head did not settle the reference
  const CODES = { [wasm.absoluteURLStatusNoScheme()]: "NO_SCHEME", [wasm.absoluteURLStatusNoHost()]: "NO_HOST" };
  const SHOWN = wasm.absoluteURLMessageShown(); // bytes of a reference that a message shows at most
  const MESSAGE_SIZE = wasm.absoluteURLMessageSize(); // room for any message, its NUL included
  // What a base lends is three words, which the layer keeps and hands back.
  if (wasm.absoluteURLLendsSize() !== 12) throw new Error("absolute_url: what a base lends is not three words");

  // The room for the inputs, grown as needed and reused by every call; as a
  // view too, for the engine's encoder.
  let scratch = 0;
  let scratchSize = 0;
  let scratchView = null;
  let bytes = new Uint8Array(wasm.memory.buffer);
  let words = new Uint32Array(wasm.memory.buffer);
  let ints = new Int32Array(wasm.memory.buffer);

  // Views of the module's memory, made again once it has grown, which only
  // the module's malloc does (through `allocate`).
  const fresh = () => {
    if (bytes.buffer !== wasm.memory.buffer) {
      bytes = new Uint8Array(wasm.memory.buffer);
      words = new Uint32Array(wasm.memory.buffer);
      ints = new Int32Array(wasm.memory.buffer);
      if (scratchView !== null) scratchView = bytes.subarray(scratch, scratch + scratchSize);
    }
  };

  const allocate = (size) => {
    const at = wasm.malloc(Math.max(size, 1)) >>> 0;
    if (at === 0) throw new RangeError("absolute_url: out of WebAssembly memory");
    fresh();
    return at;
  };

  // Three words for what a base lends, two for a plan's answers.
  const lendsAt = allocate(20);
  const lendsWord = lendsAt >>> 2;
  const planAt = lendsAt + 12;
  const keptWord = lendsWord + 3;
  const skippedWord = lendsWord + 4;
  const room = (size) => {
    if (size > scratchSize) {
      const grown = Math.max(size, 2 * scratchSize, 256);
      if (scratch !== 0) wasm.free(scratch);
      scratch = 0;
      scratchSize = 0;
      scratch = allocate(grown);
      scratchSize = grown;
      scratchView = bytes.subarray(scratch, scratch + scratchSize);
    }
    return scratch;
  };

  const image = (unit) => (unit < 0x80 ? unit : 0x80); // a code unit's byte in the image

  // Writes the image of `value` (a string's, or the bytes) at `at`: a
  // string four units to a word where `at` allows, which the JIT makes
  // cheaper than a call out.
  const write = (value, at) => {
    if (typeof value !== "string") {
      bytes.set(value, at);
      return;
    }
    const count = value.length;
    let i = 0;
    if ((at & 3) === 0) {
      for (let w = at >>> 2; i + 4 <= count; i += 4, w++) {
        let c0 = value.charCodeAt(i), c1 = value.charCodeAt(i + 1);
        let c2 = value.charCodeAt(i + 2), c3 = value.charCodeAt(i + 3);
        if ((c0 | c1 | c2 | c3) >= 0x80) { c0 = image(c0); c1 = image(c1); c2 = image(c2); c3 = image(c3); }
        words[w] = c0 | c1 << 8 | c2 << 16 | c3 << 24;
      }
    }
    for (; i < count; i++) bytes[at + i] = image(value.charCodeAt(i));
  };

  // Writes the image of `text` at the start of the room that `room` made,
  // which has room for it: a longer string through the engine's encoder,
  // whose UTF-8 is the image when every unit is ASCII (it then reads and
  // writes as many units as there are).
  const writeRoom = (text) => {
    const count = text.length;
    if (typeof text !== "string" || count < ENCODER_LEAST) {
      write(text, scratch);
    } else {
      const { read, written } = encoder.encodeInto(text, scratchView);
      if (read !== count || written !== count) write(text, scratch);
    }
  };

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

  const otherKind = (kind, reference) => new TypeError(
    `the reference must be a ${kind === "string" ? "string" : "Uint8Array"}, as the base is, not ${describe(reference)}`);

  // A base as the layer keeps it, in JavaScript alone: its text (a string,
  // or bytes that are its own) and what it lends, three words that the
  // module found once. It holds no module memory, so there is nothing to
  // give back: what it lends is put in one place of module memory (lendsAt)
  // when a reference is asked of it after another base's, and `lentNow` is
  // the base whose lends are there. The prefixes of a string base that
  // answers take are kept for the next ones. Freed, its kind is null.
  let lentNow = null;
  const freed = () => new TypeError("this Base has been freed; make another");
  // The one-shot calls, into Bases of their own (oneShot, bytesShot).
  let answerOneShot, answerOneShotBytes;

  /** A base prepared once for many references; immutable. */
  class Base {
    #text = null;
    #kind = null;
    #scheme = -1;
    #host = -1;
    #directory = -1;
    #schemePrefix = null;
    #hostPrefix = null;
    #directoryPrefix = null;

    constructor(text) {
      if (typeof text === "string") this.#load(text, "string");
      else if (text instanceof Uint8Array) this.#load(copyOf(text), "bytes");
      else throw new TypeError(`a base must be a string or a Uint8Array, not ${describe(text)}`);
    }

    static {
      // The last string base of one-shot calls is taken again only when
      // another comes; bytes, which their owner may change, at every call,
      // and not held after it.
      answerOneShot = (reference, base, fallback) => {
        if (base !== oneShot.#text) oneShot.#load(base, "string");
        return oneShot.#answerString(reference, fallback);
      };
      answerOneShotBytes = (reference, base, fallback) => {
        bytesShot.#load(base, "bytes");
        try {
          return bytesShot.#answerBytes(reference, fallback);
        } finally {
          bytesShot.#text = null;
        }
      };
    }

    /** The base's text: the string, or a copy of its bytes. */
    get text() {
      const kind = this.#kind;
      if (kind === null) throw freed();
      return kind === "string" ? this.#text : copyOf(this.#text);
    }

    /** Resolves `reference` against this base. */
    resolve(reference, options) {
      return this.#answer(reference, options === undefined ? false : fallbackOf(options));
    }

    /** Resolves every reference of an iterable, in order, into an array. */
    resolveMany(references, options) {
      const fallback = options === undefined ? false : fallbackOf(options);
      if (this.#kind === null) throw freed();
      if (references === null || references === undefined ||
          typeof references[Symbol.iterator] !== "function") {
        throw new TypeError(`resolveMany takes an iterable of references, not ${describe(references)}`);
      }
      const list = Array.isArray(references) ? references : Array.from(references);
      const answers = new Array(list.length);
      this.#answerMany(list, answers, fallback);
      return answers;
    }

    /**
     * Lets the Base go: it holds no module memory, so nothing is given back;
     * its use afterwards is a TypeError, and a second call does nothing.
     */
    free() {
      this.#kind = null;
      this.#text = null;
      this.#schemePrefix = this.#hostPrefix = this.#directoryPrefix = null;
    }

    // Takes `text` of `kind`, and what it lends, from the module, which
    // leaves them at lendsAt.
    #load(text, kind) {
      const at = room(text.length);
      writeRoom(text);
      wasm.absoluteURLPrepareLends(lendsAt, at, text.length);
      lentNow = this;
      // Read as signed, so that "cannot lend" (all ones) stays a small integer.
      this.#scheme = ints[lendsWord];
      this.#host = ints[lendsWord + 1];
      this.#directory = ints[lendsWord + 2];
      this.#text = text;
      this.#kind = kind;
      this.#schemePrefix = this.#hostPrefix = this.#directoryPrefix = null;
    }

    // The answer for `reference`, of the base's kind: the plan from its head,
    // which crosses as the call's arguments, four units to a word (the first
    // in the low byte), so that no unit is stored into module memory one at
    // a time; the plan comes back as kept * 16 + skipped, or minus its status.
    #answer(reference, fallback) {
      const kind = this.#kind;
      if (kind === "string") {
        if (typeof reference !== "string") throw otherKind(kind, reference);
        return this.#answerString(reference, fallback);
      }
      if (kind === null) throw freed();
      if (!(reference instanceof Uint8Array)) throw otherKind(kind, reference);
      return this.#answerBytes(reference, fallback);
    }

    #answerString(r, fallback) {
      const length = r.length;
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
      if (lentNow !== this) this.#lend();
      const plan = wasm.absoluteURLPlanLentHead(lendsAt,
        c0 | c1 << 8 | c2 << 16 | c3 << 24, c4 | c5 << 8 | c6 << 16 | c7 << 24,
        c8 | c9 << 8 | c10 << 16 | c11 << 24, length);
      if (plan < 0) return this.#unplanned(plan, r, fallback);
      const kept = plan >>> 4;
      const skipped = plan & 15;
      const rest = skipped === 0 ? r : r.slice(skipped);
      return kept === 0 ? rest : this.#prefix(kept) + rest;
    }

    #answerBytes(r, fallback) {
      const length = r.length;
      const c0 = length > 0 ? r[0] : 0, c1 = length > 1 ? r[1] : 0, c2 = length > 2 ? r[2] : 0;
      const c3 = length > 3 ? r[3] : 0, c4 = length > 4 ? r[4] : 0, c5 = length > 5 ? r[5] : 0;
      const c6 = length > 6 ? r[6] : 0, c7 = length > 7 ? r[7] : 0, c8 = length > 8 ? r[8] : 0;
      const c9 = length > 9 ? r[9] : 0, c10 = length > 10 ? r[10] : 0, c11 = length > 11 ? r[11] : 0;
      if (lentNow !== this) this.#lend();
      const plan = wasm.absoluteURLPlanLentHead(lendsAt, c0 | c1 << 8 | c2 << 16 | c3 << 24,
        c4 | c5 << 8 | c6 << 16 | c7 << 24, c8 | c9 << 8 | c10 << 16 | c11 << 24, length);
      if (plan < 0) return this.#unplanned(plan, r, fallback);
      return joinBytes(this.#text, plan >>> 4, r, plan & 15);
    }

    // A plan from the head that is no answer: the failure, or the plan from
    // the whole reference where the head did not settle it.
    #unplanned(plan, reference, fallback) {
      if (plan !== -UNSETTLED) return failure(-plan, reference, fallback);
      return this.#answerWhole(reference, fallback);
    }

    // What this base lends, put where the plan forms read it.
    #lend() {
      lentNow = this;
      ints[lendsWord] = this.#scheme;
      ints[lendsWord + 1] = this.#host;
      ints[lendsWord + 2] = this.#directory;
    }

    // The answer for a reference that its head did not settle: its whole
    // image, against what this base lends, which the head's plan put in place.
    #answerWhole(reference, fallback) {
      const length = reference.length;
      const at = room(length);
      writeRoom(reference);
      const status = wasm.absoluteURLPlanLent(lendsAt, at, length, planAt, planAt + 4);
      if (status !== OK) return failure(status, reference, fallback);
      return this.#joined(words[keptWord], reference, words[skippedWord]);
    }

    // `kept` units of the base, then the reference from `skipped`.
    #joined(kept, reference, skipped) {
      if (this.#kind !== "string") return joinBytes(this.#text, kept, reference, skipped);
      const rest = skipped === 0 ? reference : reference.slice(skipped);
      return kept === 0 ? rest : this.#prefix(kept) + rest;
    }

    // The prefix of the base `kept` units long, each that it lends sliced
    // once: a base lends at most three.
    #prefix(kept) {
      if (kept === this.#directory) return this.#directoryPrefix ?? (this.#directoryPrefix = this.#text.slice(0, kept));
      if (kept === this.#host) return this.#hostPrefix ?? (this.#hostPrefix = this.#text.slice(0, kept));
      if (kept === this.#scheme) return this.#schemePrefix ?? (this.#schemePrefix = this.#text.slice(0, kept));
      return this.#text.slice(0, kept);
    }

    // The answers of `list` into `answers`, in order. String references go
    // over in runs, laid end to end in one crossing (their text encoded by
    // the engine, which is an image when every unit is ASCII) and planned in
    // one call; any other reference, or one too long for a run, goes alone,
    // in its turn, so that errors come in the order they would one by one;
    // so do the references of a run too short to pay for its crossing.
    #answerMany(list, answers, fallback) {
      const count = list.length;
      let i = 0;
      if (count < RUN_LEAST) {
        for (; i < count; i++) answers[i] = this.#answer(list[i], fallback);
        return;
      }
      while (i < count) {
        let end = i;
        let total = 0;
        if (this.#kind === "string") {
          while (end < count && end - i < RUN) {
            const reference = list[end];
            if (typeof reference !== "string" || total + reference.length > RUN_TEXT) break;
            total += reference.length;
            end++;
          }
        }
        if (end - i < RUN_LEAST) {
          // Those, and the reference that ended them, one by one.
          const last = end < count ? end + 1 : end;
          for (; i < last; i++) answers[i] = this.#answer(list[i], fallback);
          continue;
        }
        const n = end - i;
        // The text, then the lengths, then the plans' words.
        const textAt = room(total + 4 + 16 * n);
        const lengthsWord = (textAt + total + 3) >>> 2;
        const plansAt = (lengthsWord + n) << 2;
        // The encoder takes a rope, made flat as it is encoded; the loop
        // reads a flat string's units fastest.
        let text = "";
        if (total >= ENCODER_LEAST) {
          for (let k = i; k < end; k++) text += list[k];
        } else {
          text = i === 0 && end === count ? list.join("") : list.slice(i, end).join("");
        }
        writeRoom(text);
        for (let k = 0; k < n; k++) words[lengthsWord + k] = list[i + k].length;
        this.#lend();
        wasm.absoluteURLPlanLentMany(lendsAt, textAt, lengthsWord << 2, n, plansAt);
        for (let k = 0, w = plansAt >>> 2; k < n; k++, w += 3) {
          const reference = list[i + k];
          const status = words[w];
          answers[i + k] = status === OK ? this.#joined(words[w + 1], reference, words[w + 2])
            : failure(status, reference, fallback);
        }
        i = end;
      }
    }
  }

  // One-shot calls with a string base take it into this one Base, which the
  // next base overwrites: a page's links, asked in a row, take it once, and
  // no calling pattern leaves anything behind.
  const oneShot = new Base("");
  const bytesShot = new Base(new Uint8Array(0));
  const wrongPair = (reference, base) => new TypeError(
    `the reference and the base must be both strings or both Uint8Array, not ${describe(reference)} and ${describe(base)}`);

  /** Resolves `reference` against `base`: both strings or both Uint8Array. */
  function resolve(reference, base, options) {
    const fallback = options === undefined ? false : fallbackOf(options);
    if (typeof base === "string") {
      if (typeof reference !== "string") throw wrongPair(reference, base);
      return answerOneShot(reference, base, fallback);
    }
    if (!(base instanceof Uint8Array) || !(reference instanceof Uint8Array)) throw wrongPair(reference, base);
    return answerOneShotBytes(reference, base, fallback);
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
