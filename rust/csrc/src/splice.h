// SPDX-License-Identifier: MIT
// The splice that every entry point shares: what a reference needs from its
// base, what a base can lend, and the delivery of the joined answer. Inline,
// with no I/O, no state and no heap storage of its own, so that each entry
// point is one short call over it and keeps its speed.
#ifndef ABSOLUTE_URL_SPLICE_H
#define ABSOLUTE_URL_SPLICE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "absolute_url.h"

// Long runs of letters are read 16 bytes at a time where the platform has
// SSE2 (every x86-64); elsewhere, 32-bit Windows among them, a word at a time.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define SPLICE_SSE2 1
#endif

// The C library's memrchr and strchrnul, where it has them. glibc does; a
// build that has looked for them (the WebAssembly one) defines these to 1 or 0.
#ifndef CORE_HAVE_MEMRCHR
#ifdef __GLIBC__
#define CORE_HAVE_MEMRCHR 1
#else
#define CORE_HAVE_MEMRCHR 0
#endif
#endif
#ifndef CORE_HAVE_STRCHRNUL
#ifdef __GLIBC__
#define CORE_HAVE_STRCHRNUL 1
#else
#define CORE_HAVE_STRCHRNUL 0
#endif
#endif

// A build for size (the WebAssembly module) copies through memcpy alone and
// gives each entry point one path; answers are the same.
#ifndef CORE_COMPACT
#define CORE_COMPACT 0
#endif

// The core is small and on every entry point's path: inlined whole, so that
// each entry point is one function with no calls but the C library's.
// What is rare stays out of line, so that the common path needs few registers.
#if defined(__GNUC__)
#define SPLICE_INLINE inline __attribute__((always_inline))
#define SPLICE_NOINLINE __attribute__((noinline))
#define SPLICE_UNLIKELY(condition) __builtin_expect(!!(condition), 0)
#define SPLICE_LIKELY(condition) __builtin_expect(!!(condition), 1)
#else
#define SPLICE_INLINE inline
#define SPLICE_NOINLINE
#define SPLICE_UNLIKELY(condition) (condition)
#define SPLICE_LIKELY(condition) (condition)
#endif

namespace core {

// What a base lends when it cannot lend what a reference needs.
constexpr std::size_t kCannotLend = static_cast<std::size_t>(-1);

// The ASCII letters, by byte value; a NUL inside a given length is no letter.
// The rule is written twice more, for blocks: letterBits (a word at a time)
// and nonLetters (SSE2); the tests hold both to this table.
constexpr std::array<bool, 256> letterTable() {
    std::array<bool, 256> letters{};
    for (std::size_t c = 'A'; c <= 'Z'; ++c) {
        letters[c] = true;
        letters[c | 0x20u] = true; // its lower case
    }
    return letters;
}
inline constexpr std::array<bool, 256> kLetters = letterTable();

inline bool isLetter(char c) { return kLetters[static_cast<unsigned char>(c)]; }

// The byte order of a word read from memory: the first byte is the lowest.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ || defined(_WIN32)
#define SPLICE_LITTLE_ENDIAN 1
#endif

// Word-at-a-time letter test: a byte is a letter when it is below 0x80 and,
// with its case bit set, lies within 'a'..'z'. The answer has the high bit of
// each letter's byte set; no carry or borrow crosses a byte.
using Word = std::size_t;
constexpr Word kOnes = ~Word{0} / 0xFF;
constexpr Word kHigh = kOnes * 0x80;

SPLICE_INLINE Word letterBits(const char *at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    const Word folded = word | (kOnes * 0x20);
    const Word low = folded & (kOnes * 0x7F);
    // High bit of low + 0x1F when low >= 'a', of 0xFA - low when low <= 'z',
    // of ~folded when the byte is below 0x80.
    return (low + kOnes * 0x1F) & (kOnes * 0xFA - low) & ~folded & kHigh;
}

#ifdef SPLICE_SSE2
// Per byte, the high bit set where it is no letter: with its case bit set,
// 'a'..'z' come to 0..25 below 'a', and only those stay under 0x80 once
// raised by 102, saturating.
SPLICE_INLINE __m128i nonLetters(__m128i bytes) {
    const __m128i fromA =
        _mm_sub_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    return _mm_adds_epu8(fromA, _mm_set1_epi8(0x80 - 26));
}
SPLICE_INLINE unsigned nonLetterMask(__m128i bytes) {
    return static_cast<unsigned>(_mm_movemask_epi8(nonLetters(bytes)));
}
#endif

// The letters that leadingLetters<true> reads at most: a run that fills them
// may go on.
constexpr std::size_t kShortRun = 8;

#if defined(__GNUC__) && (defined(SPLICE_SSE2) || defined(SPLICE_LITTLE_ENDIAN))
#define SPLICE_WORD_HEAD 1
// The letters that the kShortRun bytes at `at` start with, 0 to kShortRun.
SPLICE_INLINE std::size_t lettersInHead(const char *at) {
#ifdef SPLICE_SSE2
    // The upper half of the register is zero, no letter: the count stops at 8.
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(at));
    return static_cast<unsigned>(__builtin_ctz(nonLetterMask(bytes)));
#else
    static_assert(kShortRun % sizeof(Word) == 0, "the head is whole words");
    std::size_t count = 0;
    for (; count < kShortRun; count += sizeof(Word)) {
        const Word others = ~letterBits(at + count) & kHigh;
        if (others != 0)
            return count + static_cast<std::size_t>(
                               __builtin_ctzll(static_cast<unsigned long long>(others))) /
                               8;
    }
    return count;
#endif
}
#endif

// Letters at the start of `text`, within `length`, a block at a time (SSE2,
// or a word with the test above). Every load stays inside the text; the last
// bytes are read one at a time. The letter rule stands three times: in
// kLetters, in letterBits and in nonLetters; the tests hold both block forms
// to the table on every byte value.
SPLICE_NOINLINE inline std::size_t longLetterRun(const char *text, std::size_t length) {
    std::size_t count = 0;
#ifdef SPLICE_SSE2
    const auto load = [&](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at));
    };
    while (length - count >= 64 &&
           _mm_movemask_epi8(_mm_or_si128(
               _mm_or_si128(nonLetters(load(count)), nonLetters(load(count + 16))),
               _mm_or_si128(nonLetters(load(count + 32)), nonLetters(load(count + 48))))) == 0)
        count += 64;
    while (length - count >= 16 && nonLetterMask(load(count)) == 0)
        count += 16;
#else
    while (length - count >= sizeof(Word) && letterBits(text + count) == kHigh)
        count += sizeof(Word);
#endif
    while (count < length && isLetter(text[count]))
        ++count;
    return count;
}

// The number of ASCII letters that `text` starts with, within `length`.
// Schemes and path segments are short: a first word (or the first bytes one
// at a time), and blocks only once a run outlasts it. kShort: no block scan;
// a count of kShortRun then means that the run may go on, and the caller
// takes the general path.
template <bool kShort = false>
SPLICE_INLINE std::size_t leadingLetters(const char *text, std::size_t length) {
    std::size_t count = 0;
#ifdef SPLICE_WORD_HEAD
    if (length >= kShortRun) {
        count = lettersInHead(text);
        if (count < kShortRun || kShort)
            return count;
        return count + longLetterRun(text + count, length - count);
    }
#endif
    const std::size_t head = length < kShortRun ? length : kShortRun;
    while (count < head && isLetter(text[count]))
        ++count;
    if (count < kShortRun || kShort)
        return count;
    return count + longLetterRun(text + count, length - count);
}

// The bytes of `text`, of `length` bytes, through its last '/'; 0 without one.
SPLICE_INLINE std::size_t throughLastSlash(const char *text, std::size_t length) {
    // A directory's last segment is short: the last 16 bytes are looked at
    // without a call, and the C library searches what lies before them.
#if defined(SPLICE_SSE2) && defined(__GNUC__)
    if (SPLICE_LIKELY(length >= 16)) {
        const __m128i bytes =
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + length - 16));
        const auto slashes =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/'))));
        if (SPLICE_LIKELY(slashes != 0))
            return length - 15 + static_cast<std::size_t>(31 - __builtin_clz(slashes));
        length -= 16;
    }
#endif
    if (length == 0)
        return 0;
#if CORE_HAVE_MEMRCHR
    const void *slash = memrchr(text, '/', length);
    return slash == nullptr ? 0
                            : static_cast<std::size_t>(static_cast<const char *>(slash) - text) + 1;
#else
    while (length > 0 && text[length - 1] != '/')
        --length;
    return length;
#endif
}

// A base given with its length; a NUL inside it is an ordinary byte.
struct BoundedText {
    const char *begin;
    const char *end;

    // The first `c` at or after `from`, or the end.
    SPLICE_INLINE const char *find(const char *from, char c) const {
        if (from == end)
            return end;
        const void *found = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return found != nullptr ? static_cast<const char *>(found) : end;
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

    SPLICE_INLINE const char *find(const char *from, char c) const {
#if CORE_HAVE_STRCHRNUL
        return strchrnul(from, c);
#else
        while (*from != '\0' && *from != c)
            ++from;
        return from;
#endif
    }
    // `at` is never past the terminator: callers test byte by byte.
    bool holds(const char *at, char c) const { return *at == c; }
    // A byte at a time, the terminator being no letter, so that a scheme is
    // read without measuring the whole base; a longer run, in blocks.
    std::size_t leadingLetters() const {
        std::size_t count = 0;
        while (count < kShortRun && isLetter(begin[count]))
            ++count;
        if (count < kShortRun)
            return count;
        return count + core::leadingLetters(begin + count, std::strlen(begin + count));
    }
};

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

// Reads what the reference of `length` bytes at `url` needs. It is
// scheme-qualified when its first "://" follows letters alone; the first byte
// that is not a letter settles it, so a long reference is never searched for
// "://". `letters`: the letters it starts with. kTerminated: a NUL follows
// the reference and none is inside it, so each byte test stops there and no
// length need be tested.
template <bool kTerminated = false>
SPLICE_INLINE Reference readReference(const char *url, std::size_t length, std::size_t letters) {
    const auto has = [&](std::size_t i) { return kTerminated || i < length; };
    if (letters > 0) {
        // The byte after the letters first: it is rarely a ':'.
        const bool qualified = has(letters) && url[letters] == ':' && has(letters + 2) &&
                               url[letters + 1] == '/' && url[letters + 2] == '/';
        // Otherwise it starts with a letter: no colon to drop, no slash.
        return {qualified ? Need::nothing : Need::directory, 0, letters + 3};
    }
    std::size_t colons = 0;
    while (has(colons) && url[colons] == ':')
        ++colons;
    if (has(colons) && url[colons] == '/')
        return {has(colons + 1) && url[colons + 1] == '/' ? Need::scheme : Need::host, colons,
                colons + 2};
    return {Need::directory, colons, colons + 2};
}

template <bool kTerminated = false>
SPLICE_INLINE Reference readReference(const char *url, std::size_t length) {
    return readReference<kTerminated>(url, length, leadingLetters(url, length));
}

// For a network-path reference: the base through its first ':', when letters
// alone (or nothing) stand before it; that is, when its letters are followed
// by a ':'.
template <typename Text> SPLICE_INLINE std::size_t schemeLend(const Text &base) {
    const std::size_t letters = base.leadingLetters();
    return base.holds(base.begin + letters, ':') ? letters + 1 : kCannotLend;
}

// For an absolute-path reference: the base up to the '/' that ends its host,
// the host following "scheme://" or a leading "//". A "://" with letters alone
// before it can only start at the scheme's colon, so `scheme` (what
// schemeLend gave) settles the first form.
template <typename Text> SPLICE_INLINE std::size_t hostLend(const Text &base, std::size_t scheme) {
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
template <typename Text> SPLICE_INLINE std::size_t directoryLend(const Text &base) {
    const char *query = base.find(base.begin, '?');
    return throughLastSlash(base.begin, static_cast<std::size_t>(query - base.begin));
}

// What `base` lends to a reference with this need, found on the spot.
template <typename Text> SPLICE_INLINE std::size_t lend(const Text &base, Need need) {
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

// What a prepared base lends, found once for every need.
inline void prepare(absoluteURLBase &prepared, const char *text, std::size_t length) {
    const BoundedText base{text, text + length};
    prepared.text_ = text;
    prepared.scheme_ = schemeLend(base);
    prepared.host_ = hostLend(base, prepared.scheme_);
    prepared.directory_ = directoryLend(base);
}

SPLICE_INLINE std::size_t lend(const absoluteURLBase &prepared, Need need) {
    switch (need) {
    case Need::scheme:
        return prepared.scheme_;
    case Need::host:
        return prepared.host_;
    case Need::directory:
        return prepared.directory_;
    case Need::nothing:
        break;
    }
    return 0;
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

// Plans the answer for the reference at `url`, of `urlLength` bytes, read as
// `reference`, against a base that lends through `lender` (a BoundedText or
// a prepared base). Only the bytes that settled `reference` are read.
template <typename Lender>
SPLICE_INLINE Plan planFor(const Reference &reference, const char *url, std::size_t urlLength,
                           const char *baseText, const Lender &lender) {
    if (reference.need == Need::nothing)
        return {ABSOLUTE_URL_OK, baseText, 0, url, urlLength};
    const std::size_t kept = lend(lender, reference.need);
    if (kept == kCannotLend) {
        return {reference.need == Need::scheme ? ABSOLUTE_URL_NO_SCHEME : ABSOLUTE_URL_NO_HOST,
                baseText, 0, url, 0};
    }
    return {ABSOLUTE_URL_OK, baseText, kept, url + reference.colons, urlLength - reference.colons};
}

// Plans the answer for `url`.
template <typename Lender>
SPLICE_INLINE Plan plan(const char *url, std::size_t urlLength, const char *baseText,
                        const Lender &lender) {
    return planFor(readReference(url, urlLength), url, urlLength, baseText, lender);
}

// The longest part of an answer that copyBytes moves without a call.
constexpr std::size_t kShortCopy = 64;

// A block of the copies below: 16 bytes, moved as one.
struct Block {
    unsigned char bytes[16];
};

// Copies 16 to 32 bytes, as two blocks from both ends.
SPLICE_INLINE void copyTwoBlocks(char *to, const char *from, std::size_t n) {
    Block a, b;
    std::memcpy(&a, from, 16);
    std::memcpy(&b, from + n - 16, 16);
    std::memcpy(to, &a, 16);
    std::memcpy(to + n - 16, &b, 16);
}

// Copies 32 to 64 bytes, as two blocks from each end.
SPLICE_INLINE void copyFourBlocks(char *to, const char *from, std::size_t n) {
    Block a, b, c, d;
    std::memcpy(&a, from, 16);
    std::memcpy(&b, from + 16, 16);
    std::memcpy(&c, from + n - 32, 16);
    std::memcpy(&d, from + n - 16, 16);
    std::memcpy(to, &a, 16);
    std::memcpy(to + 16, &b, 16);
    std::memcpy(to + n - 32, &c, 16);
    std::memcpy(to + n - 16, &d, 16);
}

// Copies `n` bytes between texts that do not overlap. Answers are short:
// up to kShortCopy bytes are moved without a call, by loads of the widest
// size that fits taken from both ends (they may cover the same bytes twice),
// each inside the text; longer ones go to memcpy, unless kShort says that
// there are none.
template <bool kShort = false>
SPLICE_INLINE void copyBytes(char *to, const char *from, std::size_t n) {
    if (!CORE_COMPACT && n <= 16) { // the usual reference: tested first
        if (n >= 8) {
            std::uint64_t a, b;
            std::memcpy(&a, from, 8);
            std::memcpy(&b, from + n - 8, 8);
            std::memcpy(to, &a, 8);
            std::memcpy(to + n - 8, &b, 8);
        } else if (n >= 4) {
            std::uint32_t a, b;
            std::memcpy(&a, from, 4);
            std::memcpy(&b, from + n - 4, 4);
            std::memcpy(to, &a, 4);
            std::memcpy(to + n - 4, &b, 4);
        } else if (n > 0) {
            const char first = from[0], middle = from[n / 2], last = from[n - 1];
            to[0] = first;
            to[n / 2] = middle;
            to[n - 1] = last;
        }
    } else if (CORE_COMPACT || (n > kShortCopy && !kShort)) {
        // A part may be empty, with a null pointer, which memcpy must not see.
        if (n > 0)
            std::memcpy(to, from, n);
    } else if (n <= 32) {
        copyTwoBlocks(to, from, n);
    } else {
        copyFourBlocks(to, from, n);
    }
}

// Writes the planned answer and its NUL at `out`, which has room for them.
// kTerminatedRest: a NUL follows the reference's part, and is copied with it.
template <bool kShort = false, bool kTerminatedRest = false>
SPLICE_INLINE void write(char *out, const Plan &plan) {
    // Either part may be empty with a null pointer, which copyBytes never
    // reads. The usual kept part of a base, "scheme://host/dir/", is longer
    // than a block and shorter than two: that case is tested first, then
    // (where longer ones may come) up to four.
    if (!CORE_COMPACT && plan.kept - 17 < 16)
        copyTwoBlocks(out, plan.base, plan.kept);
    else if (!CORE_COMPACT && !kShort && plan.kept - 33 < 32)
        copyFourBlocks(out, plan.base, plan.kept);
    else
        copyBytes<kShort>(out, plan.base, plan.kept);
    if (kTerminatedRest) {
        copyBytes<kShort>(out + plan.kept, plan.rest, plan.restLength + 1);
    } else {
        copyBytes<kShort>(out + plan.kept, plan.rest, plan.restLength);
        out[plan.length()] = '\0';
    }
}

// Delivers into one new heap block of exactly the answer's size; kShort as
// for deliverInto.
template <bool kShort = false>
SPLICE_INLINE absoluteURLStatus deliverNew(const Plan &plan, char **result) {
    *result = nullptr;
    if (plan.status != ABSOLUTE_URL_OK)
        return plan.status;
    char *answer = static_cast<char *>(std::malloc(plan.length() + 1));
    if (answer == nullptr)
        return ABSOLUTE_URL_NO_MEMORY;
    write<kShort>(answer, plan);
    *result = answer;
    return ABSOLUTE_URL_OK;
}

// Delivers into a caller's buffer: the whole answer or, when it does not fit,
// an empty string; nothing at or past buffer + size. kShort: the caller has
// made sure that each part is at most kShortCopy bytes.
template <bool kShort = false>
SPLICE_INLINE absoluteURLStatus deliverInto(const Plan &plan, char *buffer, std::size_t size,
                                            std::size_t *length) {
    const bool ok = plan.status == ABSOLUTE_URL_OK;
    if (length != nullptr)
        *length = ok ? plan.length() : 0;
    if (ok && size > plan.length()) {
        write<kShort>(buffer, plan);
        return ABSOLUTE_URL_OK;
    }
    if (size > 0)
        buffer[0] = '\0';
    return ok ? ABSOLUTE_URL_TOO_SMALL : plan.status;
}

} // namespace core

#endif // ABSOLUTE_URL_SPLICE_H
