// SPDX-License-Identifier: MIT
// The splice that every entry point shares, as its rules read: what a
// reference needs from its base, what a base lends, the plan, and the
// delivery of the joined answer. Inline, with no I/O, no state and no heap
// storage of its own, so that each entry point is one short call over it and
// keeps its speed; the scans and copies it calls are in kernels.h.
#ifndef ABSOLUTE_URL_SPLICE_H
#define ABSOLUTE_URL_SPLICE_H

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "absolute_url.h"
#include "kernels.h"

namespace core {

// The kinds of reference, by what each needs of the base.
enum class Need : unsigned char {
    nothing,   // scheme-qualified: answered by a copy
    scheme,    // a network-path reference, "//host/..."
    host,      // an absolute-path reference, "/path"
    directory, // everything else, the empty reference included
};

struct Reference {
    Need need;
    std::size_t colons; // leading ':' that the join drops and a copy keeps
    std::size_t extent; // the first bytes that settle it: a longer text would not change it
};

// Reads what the reference of `length` bytes at `reference` needs. It is
// scheme-qualified when its first "://" follows letters alone; the first byte
// that is not a letter settles it, so a long reference is never searched for
// "://". `letters`: the letters it starts with. kTerminated: a NUL follows
// the reference and none is inside it, so each byte test stops there and no
// length need be tested.
template <bool kTerminated = false>
ABSOLUTE_URL_INLINE Reference readReference(const char *reference, std::size_t length,
                                            std::size_t letters) {
    const auto has = [&](std::size_t i) { return kTerminated || i < length; };
    if (letters > 0) {
        // The byte after the letters first: it is rarely a ':'.
        const bool qualified = has(letters) && reference[letters] == ':' && has(letters + 2) &&
                               reference[letters + 1] == '/' && reference[letters + 2] == '/';
        // Otherwise it starts with a letter: no colon to drop, no slash.
        return {qualified ? Need::nothing : Need::directory, 0, letters + 3};
    }
    std::size_t colons = 0;
    while (has(colons) && reference[colons] == ':')
        ++colons;
    if (has(colons) && reference[colons] == '/')
        return {has(colons + 1) && reference[colons + 1] == '/' ? Need::scheme : Need::host, colons,
                colons + 2};
    return {Need::directory, colons, colons + 2};
}

template <bool kTerminated = false>
ABSOLUTE_URL_INLINE Reference readReference(const char *reference, std::size_t length) {
    return readReference<kTerminated>(reference, length, leadingLetters(reference, length));
}

// What a base lends when it cannot lend what a reference needs.
constexpr std::size_t kCannotLend = static_cast<std::size_t>(-1);

// A base given with its length; a NUL inside it is an ordinary byte.
struct BoundedText {
    const char *begin;
    const char *end;

    // The first `c` at or after `from`, or the end.
    ABSOLUTE_URL_INLINE const char *find(const char *from, char c) const {
        return firstOf(from, end, c);
    }
    bool holds(const char *at, char c) const { return at < end && *at == c; }
    std::size_t leadingLetters() const {
        return core::leadingLetters(begin, static_cast<std::size_t>(end - begin));
    }
};

// A NUL-terminated base, whose end is found on the way: one forward search
// reads it only as far as the byte it looks for.
struct TerminatedText {
    const char *begin;

    ABSOLUTE_URL_INLINE const char *find(const char *from, char c) const {
        return firstOrEnd(from, c);
    }
    // `at` is never past the terminator: callers test byte by byte.
    bool holds(const char *at, char c) const { return *at == c; }
    // The head a byte at a time, the terminator being no letter, so that a
    // scheme is read without measuring the whole base; a longer run, in blocks.
    std::size_t leadingLetters() const {
        const std::size_t count = headLettersScalar(begin, kHead);
        if (count < kHead)
            return count;
        return count + core::leadingLetters(begin + count, std::strlen(begin + count));
    }
};

// For a network-path reference: the base through its first ':', when letters
// alone (or nothing) stand before it; that is, when its letters are followed
// by a ':'.
template <typename Text> ABSOLUTE_URL_INLINE std::size_t schemeLend(const Text &base) {
    const std::size_t letters = base.leadingLetters();
    return base.holds(base.begin + letters, ':') ? letters + 1 : kCannotLend;
}

// For an absolute-path reference: the base up to the '/' that ends its host,
// the host following "scheme://" or a leading "//". A "://" with letters alone
// before it can only start at the scheme's colon, so `scheme` (what
// schemeLend gave) settles the first form.
template <typename Text>
ABSOLUTE_URL_INLINE std::size_t hostLend(const Text &base, std::size_t scheme) {
    const char *host = nullptr;
    if (scheme != kCannotLend && base.holds(base.begin + scheme, '/') &&
        base.holds(base.begin + scheme + 1, '/'))
        host = base.begin + scheme + 2;
    else if (base.holds(base.begin, '/') && base.holds(base.begin + 1, '/'))
        host = base.begin + 2;
    else
        return kCannotLend;
    return static_cast<std::size_t>(base.find(host, '/') - base.begin);
}

// For a relative-path reference: the base through the last '/' before its
// first '?', so that a '/' inside the query is ignored; nothing without one.
template <typename Text> ABSOLUTE_URL_INLINE std::size_t directoryLend(const Text &base) {
    const char *query = base.find(base.begin, '?');
    return throughLastSlash(base.begin, static_cast<std::size_t>(query - base.begin));
}

// What `base` lends to a reference with this need, found on the spot.
template <typename Text> ABSOLUTE_URL_INLINE std::size_t lend(const Text &base, Need need) {
    switch (need) {
    case Need::scheme:
        return schemeLend(base);
    case Need::host:
        return hostLend(base, schemeLend(base));
    case Need::directory:
        return directoryLend(base);
    case Need::nothing:
        break;
    }
    return 0;
}

// What a base lends, found once for every need.
inline void prepare(absoluteURLLends &lends, const char *text, std::size_t length) {
    const BoundedText base{text, text + length};
    lends.scheme_ = schemeLend(base);
    lends.host_ = hostLend(base, lends.scheme_);
    lends.directory_ = directoryLend(base);
}

inline void prepare(absoluteURLBase &prepared, const char *text, std::size_t length) {
    prepared.text_ = text;
    prepare(prepared.lends_, text, length);
}

ABSOLUTE_URL_INLINE std::size_t lend(const absoluteURLLends &lends, Need need) {
    switch (need) {
    case Need::scheme:
        return lends.scheme_;
    case Need::host:
        return lends.host_;
    case Need::directory:
        return lends.directory_;
    case Need::nothing:
        break;
    }
    return 0;
}

ABSOLUTE_URL_INLINE std::size_t lend(const absoluteURLBase &prepared, Need need) {
    return lend(prepared.lends_, need);
}

// An answer before it is written: the kept prefix of the base, then the
// reference from its first byte after the leading colons.
struct Plan {
    absoluteURLStatus status;
    const char *base;
    std::size_t kept;
    const char *rest;
    std::size_t restLength;

    std::size_t length() const { return kept + restLength; }
};

// Plans the answer for the reference at `text`, of `length` bytes, read as
// `reference`, against a base that lends through `lender` (a BoundedText, a
// TerminatedText or a prepared base). Only the bytes that settled
// `reference` are read.
template <typename Lender>
ABSOLUTE_URL_INLINE Plan plan(const Reference &reference, const char *text, std::size_t length,
                              const char *baseText, const Lender &lender) {
    if (reference.need == Need::nothing)
        return {ABSOLUTE_URL_OK, baseText, 0, text, length};
    if (reference.need == Need::directory) // every base lends one, if an empty one
        return {ABSOLUTE_URL_OK, baseText, lend(lender, Need::directory), text + reference.colons,
                length - reference.colons};
    const std::size_t kept = lend(lender, reference.need);
    if (kept == kCannotLend)
        return {reference.need == Need::scheme ? ABSOLUTE_URL_NO_SCHEME : ABSOLUTE_URL_NO_HOST,
                baseText, 0, text, 0};
    return {ABSOLUTE_URL_OK, baseText, kept, text + reference.colons, length - reference.colons};
}

// Writes the planned answer and its NUL at `out`, which has room for them.
// Either part may be empty with a null pointer, which the copies never read.
// kShortOnly: each part is at most kShortCopy bytes. kTerminatedRest: a NUL
// follows the reference's part, and is copied with it.
template <bool kShortOnly = false, bool kTerminatedRest = false>
ABSOLUTE_URL_INLINE void write(char *out, const Plan &plan) {
    copyPrefix<kShortOnly>(out, plan.base, plan.kept);
    if (kTerminatedRest) {
        copyBytes<kShortOnly, 1>(out + plan.kept, plan.rest, plan.restLength);
    } else {
        copyBytes<kShortOnly>(out + plan.kept, plan.rest, plan.restLength);
        out[plan.length()] = '\0';
    }
}

// Delivers into one new heap block of exactly the answer's size; kShortOnly
// as for write.
template <bool kShortOnly = false>
ABSOLUTE_URL_INLINE absoluteURLStatus deliverNew(const Plan &plan, char **result) {
    *result = nullptr;
    if (plan.status != ABSOLUTE_URL_OK)
        return plan.status;
    char *answer = static_cast<char *>(std::malloc(plan.length() + 1));
    if (answer == nullptr)
        return ABSOLUTE_URL_NO_MEMORY;
    write<kShortOnly>(answer, plan);
    *result = answer;
    return ABSOLUTE_URL_OK;
}

// Delivers into a caller's buffer: the whole answer or, when it does not fit,
// an empty string; nothing at or past buffer + size. kShortOnly as for write.
template <bool kShortOnly = false>
ABSOLUTE_URL_INLINE absoluteURLStatus deliverInto(const Plan &plan, char *buffer, std::size_t size,
                                                  std::size_t *length) {
    const bool ok = plan.status == ABSOLUTE_URL_OK;
    if (length != nullptr)
        *length = ok ? plan.length() : 0;
    if (ok && size > plan.length()) {
        write<kShortOnly>(buffer, plan);
        return ABSOLUTE_URL_OK;
    }
    if (size > 0)
        buffer[0] = '\0';
    return ok ? ABSOLUTE_URL_TOO_SMALL : plan.status;
}

} // namespace core

#endif // ABSOLUTE_URL_SPLICE_H
