// SPDX-License-Identifier: MIT
// Iterable, for resolveMany, under any target a project compiles for.
/// <reference lib="es2015.iterable" />
/** The answer of a call: a string for string inputs, bytes for bytes. */
export type Text = string | Uint8Array;

/** Options, when given, must be an object: `null` or any other value is a TypeError. */
export interface ResolveOptions {
  /** Answer the reference unchanged where the base cannot serve it, instead of throwing. */
  fallback?: boolean;
}

/**
 * A reference that the base cannot serve. Its message is the C library's, one line of text
 * whatever the reference holds: what the base lacks, then the reference between double quotes,
 * at most its first 100 bytes of UTF-8 (cut where a character ends, then `...` and its length in
 * bytes), with `\"`, `\\` and `\xHH` for each byte that is not part of a printable character
 * (a lone surrogate as the three bytes of a character of its value, `\xed\xa0\x80` for U+D800).
 */
export class AbsoluteURLError extends Error {
  readonly name: "AbsoluteURLError";
  /** NO_SCHEME: a network-path reference (//host/...) against a base with no scheme;
   *  NO_HOST: an absolute-path reference (/path) against a base with no host. */
  readonly code: "NO_SCHEME" | "NO_HOST";
  /** The reference as it was passed, whole. */
  readonly reference: Text;
}

/**
 * Resolves `reference` against `base` by putting in front of it the part of the base that it
 * leaves out (the scheme, the scheme and host, or the directory). Nothing is normalised.
 * Throws AbsoluteURLError where the base cannot serve the reference, unless `fallback` is set;
 * TypeError for other argument types or mixed ones. Its memory is bounded whatever the calls:
 * the last string base is kept prepared, in one place that the next base overwrites.
 */
export function resolve(reference: string, base: string, options?: ResolveOptions): string;
export function resolve(reference: Uint8Array, base: Uint8Array, options?: ResolveOptions): Uint8Array;
/**
 * Whether the splice serves `reference` as a browser follows it from the page:
 * true for relative paths, absolute paths and network paths; false for "",
 * "#..." and "?..." (the page itself) and a reference that names a scheme of
 * its own ("mailto:", "tel:", "h2://"), which a caller leaves as it stands.
 */
export function serves(reference: string | Uint8Array): boolean;

/**
 * A base prepared once for many references; immutable. Its references are of its own kind.
 * Bytes given to it are copied. It keeps its text and what it lends in JavaScript and holds no
 * WebAssembly memory: there is nothing to free, and making one per page costs about two calls.
 */
export interface Base<T extends Text> {
  /** The base's text (a copy, for bytes). */
  readonly text: T;
  resolve(reference: T, options?: ResolveOptions): T;
  resolveMany(references: Iterable<T>, options?: ResolveOptions): T[];
  /** Nothing to give back (a Base holds no WebAssembly memory); afterwards its use throws a TypeError; a second call does nothing. */
  free(): void;
}
export const Base: {
  new (text: string): Base<string>;
  new (text: Uint8Array): Base<Uint8Array>;
  readonly prototype: Base<Text>;
};

/** The library's version, as the WebAssembly module was built. */
export const version: string;

declare const api: {
  resolve: typeof resolve;
  serves: typeof serves;
  Base: typeof Base;
  AbsoluteURLError: typeof AbsoluteURLError;
  version: string;
};
export default api;
