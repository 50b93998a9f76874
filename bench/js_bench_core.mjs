// SPDX-License-Identifier: MIT
// The contenders of the npm package's benchmark and their timing, shared by
// node (js_bench.mjs) and the browser (js_bench_browser.mjs): each link set's
// references against its base through the public API, strings in and out,
// one character of every answer read, beside new URL(reference, base).href
// and the floor of a splice in JavaScript.

// One character of every answer is read, as any user of it does: an answer
// joined from two slices is made whole only when it is first read, where
// new URL's href is whole already.
const read = (answer) => answer.charCodeAt(answer.length >> 1);
let sink = 0;

function whatwg(reference, base) {
  try {
    return new URL(reference, base).href;
  } catch {
    return null;
  }
}

/** A link set's text (its base, then a reference a line) as { base, references }. */
export function linkSet(text) {
  const lines = text.split("\n");
  if (lines[lines.length - 1] === "") lines.pop();
  return { base: lines[0], references: lines.slice(1) };
}

// The pages of a link set's "base per page" rows: its base made distinct
// 4,096 times (a directory of its own between the base's directory and its
// last segment), each page with its first `links` references.
export const PAGES = 4096;
const BASE_ALONE = "new Base alone: ns a Base";
const pageOf = (base, i) => {
  const query = base.indexOf("?");
  const slash = base.lastIndexOf("/", query < 0 ? base.length : query);
  return `${base.slice(0, slash + 1)}p${i}/${base.slice(slash + 1)}`;
};

// Each contender's round repeated until it takes a few milliseconds, then
// the contenders timed in turn, `rounds` times, so that a slow spell of a
// shared machine touches them all alike; the fastest time of each, in ns per
// unit of its round (a reference, or a Base). `now` is a clock in
// milliseconds.
function measureAll(contenders, rounds, now) {
  const loops = contenders.map(([, round]) => {
    let n = 1;
    for (;;) {
      const start = now();
      for (let i = 0; i < n; i++) round();
      if (now() - start > 5) return n;
      n *= 2;
    }
  });
  const best = contenders.map(() => Infinity);
  for (let r = 0; r < rounds; r++) {
    contenders.forEach(([, round, count], c) => {
      const start = now();
      for (let i = 0; i < loops[c]; i++) round();
      best[c] = Math.min(best[c], ((now() - start) * 1e6) / loops[c] / count);
    });
  }
  return best;
}

/**
 * Times every contender on one link set: an array of { contender, ns } with
 * new URL first, and how many of new URL's answers differ from the package's
 * (or throw). `perPage`: the links of a page in the "base per page" rows,
 * where each page (of PAGES) has a base of its own, made for it.
 */
export function measureSet(pkg, { base, references }, rounds, now, perPage = references.length) {
  const prepared = new pkg.Base(base);
  const parts = references.map((r) => {
    const answer = pkg.resolve(r, base);
    const kept = answer.length - r.length;
    return kept >= 0 && answer.slice(kept) === r ? [base.slice(0, kept), r] : [answer.slice(0, 8), answer.slice(8)];
  });
  const differing = references.filter((r) => whatwg(r, base) !== pkg.resolve(r, base)).length;
  const pages = Array.from({ length: PAGES }, (_, i) => pageOf(base, i));
  const links = references.slice(0, perPage);
  let page = 0;
  const nextPage = () => pages[page = (page + 1) & (PAGES - 1)];
  const n = references.length;
  const perPageNote = `, base per page (${links.length})`;
  const contenders = [
    ["new URL(ref, base).href", () => { for (const r of references) sink += read(whatwg(r, base) ?? "?"); }, n],
    ["resolve", () => { for (const r of references) sink += read(pkg.resolve(r, base)); }, n],
    ["Base.resolve", () => { for (const r of references) sink += read(prepared.resolve(r)); }, n],
    // Answers taken as an array: one-shot calls collected, then the batch.
    ["resolve, into an array", () => { for (const a of references.map((r) => pkg.resolve(r, base))) sink += read(a); }, n],
    ["Base.resolveMany", () => { for (const a of prepared.resolveMany(references)) sink += read(a); }, n],
    // The least a splice in JavaScript does: the answer joined from its two
    // parts, already known, and read.
    ["floor: known parts joined", () => { for (const [prefix, rest] of parts) sink += read(prefix + rest); }, n],
    // A crawler's pattern: every page a base of its own.
    [`resolve${perPageNote}`, () => {
      const pageBase = nextPage();
      for (const r of links) sink += read(pkg.resolve(r, pageBase));
    }, links.length],
    [`resolve, into an array${perPageNote}`, () => {
      const pageBase = nextPage();
      for (const a of links.map((r) => pkg.resolve(r, pageBase))) sink += read(a);
    }, links.length],
    [`Base.resolve${perPageNote}`, () => {
      const pageBase = new pkg.Base(nextPage());
      for (const r of links) sink += read(pageBase.resolve(r));
    }, links.length],
    [`Base.resolveMany${perPageNote}`, () => {
      for (const a of new pkg.Base(nextPage()).resolveMany(links)) sink += read(a);
    }, links.length],
    // What making a Base costs alone, in ns a Base.
    [BASE_ALONE, () => { sink += new pkg.Base(nextPage()).text.length; }, 1],
  ];
  const times = measureAll(contenders, rounds, now);
  prepared.free();
  if (sink === 0.5) console.log(sink); // keeps the reads
  return { rows: contenders.map(([contender], c) => ({ contender, ns: times[c] })), differing };
}

/** The table's lines for one set's rows; `extra` adds rows measured elsewhere. */
export function tableLines(name, { rows, differing }, count, extra = []) {
  const urlNs = rows[0].ns;
  return [...rows, ...extra].map(({ contender, ns }) => {
    const note = contender.startsWith("new URL") ? `   ${differing} of ${count} answers differ` : "";
    const ratio = contender === BASE_ALONE ? "" : (urlNs / ns).toFixed(1);
    return `${name.padEnd(15)}${contender.padEnd(52)}${ns.toFixed(1).padStart(9)}${ratio.padStart(11)}${note}`;
  });
}

export const HEADER = `${"links".padEnd(15)}${"contender".padEnd(52)}${"ns/ref".padStart(9)}${"x new URL".padStart(11)}`;
export const SETS = ["realistic", "documentation"];
// The links of a page in each set's "base per page" rows.
export const PER_PAGE = { realistic: 7, documentation: 87 };
