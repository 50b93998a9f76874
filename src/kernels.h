// SPDX-License-Identifier: MIT
// The fast scans and copies that the splice calls, each one function beside
// a plain scalar twin that the tests hold it to on all byte values and on
// lengths around every block size. No URL rule is known here.
#ifndef ABSOLUTE_URL_KERNELS_H
#define ABSOLUTE_URL_KERNELS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Blocks of 16 bytes where the platform has SSE2 (every x86-64); elsewhere,
// 32-bit Windows and WebAssembly among them, a word at a time.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define ABSOLUTE_URL_SSE2 1
#endif
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ || defined(_WIN32)
#define ABSOLUTE_URL_LITTLE_ENDIAN 1 // the first byte of a word read from memory is its lowest
#endif

// memrchr and strchrnul where the C library has them (glibc), unless the build has looked.
#ifdef __GLIBC__
#define ABSOLUTE_URL_GLIBC 1
#else
#define ABSOLUTE_URL_GLIBC 0
#endif
#ifndef ABSOLUTE_URL_HAVE_MEMRCHR
#define ABSOLUTE_URL_HAVE_MEMRCHR ABSOLUTE_URL_GLIBC
#endif
#ifndef ABSOLUTE_URL_HAVE_STRCHRNUL
#define ABSOLUTE_URL_HAVE_STRCHRNUL ABSOLUTE_URL_GLIBC
#endif

// A build for size (the WebAssembly module) copies through memcpy alone and
// gives each entry point one path; answers are the same.
#ifndef ABSOLUTE_URL_COMPACT
#define ABSOLUTE_URL_COMPACT 0
#endif

// The core is small and on every entry point's path: inlined whole, so that
// each entry point is one function with no calls but the C library's.
// What is rare stays out of line, so that the common path needs few registers.
#if defined(__GNUC__)
#define ABSOLUTE_URL_INLINE inline __attribute__((always_inline))
#define ABSOLUTE_URL_NOINLINE __attribute__((noinline))
#define ABSOLUTE_URL_UNLIKELY(condition) __builtin_expect(!!(condition), 0)
#define ABSOLUTE_URL_LIKELY(condition) __builtin_expect(!!(condition), 1)
#else
#define ABSOLUTE_URL_INLINE inline
#define ABSOLUTE_URL_NOINLINE
#define ABSOLUTE_URL_UNLIKELY(condition) (condition)
#define ABSOLUTE_URL_LIKELY(condition) (condition)
#endif

namespace core {

// The letters, by byte value: the ASCII letters alone.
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

// The bytes that headLetters reads at most: a run that fills them may go on.
constexpr std::size_t kHead = 8;

// The letters that `text` starts with among its first `length` bytes, and
// among its first kHead bytes alone.
inline std::size_t leadingLettersScalar(const char *text, std::size_t length) {
    std::size_t count = 0;
    while (count < length && isLetter(text[count]))
        ++count;
    return count;
}
inline std::size_t headLettersScalar(const char *text, std::size_t length) {
    return leadingLettersScalar(text, length < kHead ? length : kHead);
}

// The letter table a word at a time: a byte is a letter when it is below
// 0x80 and, with its case bit set, lies within 'a'..'z'. The answer has the
// high bit of each letter's byte set; no carry or borrow crosses a byte.
using Word = std::size_t;
constexpr Word kOnes = ~Word{0} / 0xFF;
constexpr Word kHigh = kOnes * 0x80;

ABSOLUTE_URL_INLINE Word letterBits(const char *at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    const Word folded = word | (kOnes * 0x20);
    const Word low = folded & (kOnes * 0x7F);
    // High bit of low + 0x1F when low >= 'a', of 0xFA - low when low <= 'z',
    // of ~folded when the byte is below 0x80.
    return (low + kOnes * 0x1F) & (kOnes * 0xFA - low) & ~folded & kHigh;
}

#ifdef ABSOLUTE_URL_SSE2
// The letter table 16 bytes at a time, the high bit set where a byte is no
// letter: with its case bit set, 'a'..'z' come to 0..25 below 'a', and only
// those stay under 0x80 once raised by 102, saturating.
ABSOLUTE_URL_INLINE __m128i nonLetters(__m128i bytes) {
    const __m128i fromA =
        _mm_sub_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    return _mm_adds_epu8(fromA, _mm_set1_epi8(0x80 - 26));
}
ABSOLUTE_URL_INLINE unsigned nonLetterMask(__m128i bytes) {
    return static_cast<unsigned>(_mm_movemask_epi8(nonLetters(bytes)));
}
#endif

// headLettersScalar in one block where the compiler counts bits.
ABSOLUTE_URL_INLINE std::size_t headLetters(const char *text, std::size_t length) {
#if defined(__GNUC__) && defined(ABSOLUTE_URL_SSE2)
    if (length >= kHead) { // the upper half of the register is zero, no letter
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(text));
        return static_cast<unsigned>(__builtin_ctz(nonLetterMask(bytes)));
    }
#elif defined(__GNUC__) && defined(ABSOLUTE_URL_LITTLE_ENDIAN)
    static_assert(kHead % sizeof(Word) == 0, "the head is whole words");
    if (length >= kHead) {
        std::size_t count = 0;
        for (; count < kHead; count += sizeof(Word)) {
            const Word others = ~letterBits(text + count) & kHigh;
            if (others != 0)
                return count + static_cast<std::size_t>(__builtin_ctzll(others)) / 8;
        }
        return count;
    }
#endif
    return headLettersScalar(text, length);
}

// leadingLettersScalar for a long run, a block at a time. Every load stays
// inside the text; the last bytes are read one at a time.
ABSOLUTE_URL_NOINLINE inline std::size_t longLetterRun(const char *text, std::size_t length) {
    std::size_t count = 0;
#ifdef ABSOLUTE_URL_SSE2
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
    return count + leadingLettersScalar(text + count, length - count);
}

// leadingLettersScalar for a text whose first kHead bytes are letters. Such
// a run mostly ends within the next kHead bytes: those, or the text's last
// kHead when it is shorter (the ones among them in the head are letters),
// are looked at first, in one block where the compiler counts bits.
ABSOLUTE_URL_NOINLINE inline std::size_t lettersPastHead(const char *text, std::size_t length) {
#if defined(__GNUC__) && defined(ABSOLUTE_URL_SSE2)
    if (length > kHead) {
        const std::size_t at = length < 2 * kHead ? length - kHead : kHead;
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(text + at));
        // The upper half of the register is zero, no letter.
        const std::size_t count = at + static_cast<unsigned>(__builtin_ctz(nonLetterMask(bytes)));
        if (count < 2 * kHead)
            return count;
        return count + longLetterRun(text + count, length - count);
    }
#endif
    return kHead + longLetterRun(text + kHead, length - kHead);
}

// leadingLettersScalar: schemes and path segments are short, so the head
// first, and more only once a run outlasts it.
ABSOLUTE_URL_INLINE std::size_t leadingLetters(const char *text, std::size_t length) {
    const std::size_t head = headLetters(text, length);
    if (ABSOLUTE_URL_LIKELY(head < kHead))
        return head;
    return lettersPastHead(text, length);
}

// The bytes of `text`, of `length` bytes, through its last '/'; 0 without one.
inline std::size_t throughLastSlashScalar(const char *text, std::size_t length) {
    while (length > 0 && text[length - 1] != '/')
        --length;
    return length;
}
ABSOLUTE_URL_INLINE std::size_t throughLastSlash(const char *text, std::size_t length) {
    // A directory's last segment is short: the last 32 bytes are looked at,
    // 16 at a time, without a call, and the C library searches what lies
    // before them.
#if defined(ABSOLUTE_URL_SSE2) && defined(__GNUC__)
    const auto slashesBefore = [&](std::size_t end) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + end - 16));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/'))));
    };
    if (ABSOLUTE_URL_LIKELY(length >= 16)) {
        const unsigned last = slashesBefore(length);
        if (ABSOLUTE_URL_LIKELY(last != 0))
            return length - 15 + (static_cast<unsigned>(__builtin_clz(last)) ^ 31u);
        length -= 16;
        if (length >= 16) {
            const unsigned before = slashesBefore(length);
            if (before != 0)
                return length - 15 + (static_cast<unsigned>(__builtin_clz(before)) ^ 31u);
            length -= 16;
        }
    }
#endif
#if ABSOLUTE_URL_HAVE_MEMRCHR
    const void *slash = length == 0 ? nullptr : memrchr(text, '/', length);
    return slash == nullptr ? 0
                            : static_cast<std::size_t>(static_cast<const char *>(slash) - text) + 1;
#else
    return throughLastSlashScalar(text, length);
#endif
}

// The first `c` in [from, end), or `end`.
inline const char *firstOfScalar(const char *from, const char *end, char c) {
    while (from != end && *from != c)
        ++from;
    return from;
}
ABSOLUTE_URL_INLINE const char *firstOf(const char *from, const char *end, char c) {
    if (from == end) // perhaps null, which memchr must not see
        return end;
    const void *found = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<const char *>(found) : end;
}

// The first `c` at or after `from`, or the NUL that ends the text.
inline const char *firstOrEndScalar(const char *from, char c) {
    while (*from != '\0' && *from != c)
        ++from;
    return from;
}
ABSOLUTE_URL_INLINE const char *firstOrEnd(const char *from, char c) {
#if ABSOLUTE_URL_HAVE_STRCHRNUL
    return strchrnul(from, c);
#else
    return firstOrEndScalar(from, c);
#endif
}

// Copies `n` bytes between texts that do not overlap (`from` null if n is 0).
inline void copyBytesScalar(char *to, const char *from, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        to[i] = from[i];
}

// The longest part of an answer that the copies below move without a call.
constexpr std::size_t kShortCopy = 64;

struct Block { // what the copies below move as one
    unsigned char bytes[16];
};

// Copies 16 to 32 bytes, as two blocks from both ends.
ABSOLUTE_URL_INLINE void copyTwoBlocks(char *to, const char *from, std::size_t n) {
    Block a, b;
    std::memcpy(&a, from, 16);
    std::memcpy(&b, from + n - 16, 16);
    std::memcpy(to, &a, 16);
    std::memcpy(to + n - 16, &b, 16);
}

// Copies 32 to 64 bytes, as two blocks from each end, each addressed from
// the start, so that the compiler forms no pointer to the end.
ABSOLUTE_URL_INLINE void copyFourBlocks(char *to, const char *from, std::size_t n) {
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

// copyBytesScalar for a reference's part, which is usually short: up to
// kShortCopy bytes are moved without a call, by loads of the widest size
// that fits taken from both ends (they may cover the same bytes twice), each
// inside the text, up to 16 tested first; longer ones go to memcpy.
// kShortOnly: the caller has made sure that there are none. kNul (0 or 1):
// the NUL after the `length` bytes is copied with them; every test is on
// `length` itself, so that their sum is never held apart from it.
template <bool kShortOnly = false, std::size_t kNul = 0>
ABSOLUTE_URL_INLINE void copyBytes(char *to, const char *from, std::size_t length) {
    static_assert(kNul <= 1, "at most one NUL");
    if (!ABSOLUTE_URL_COMPACT && length <= 16 - kNul) {
        if (length >= 8 - kNul) {
            std::uint64_t a, b;
            std::memcpy(&a, from, 8);
            std::memcpy(&b, from + length + kNul - 8, 8);
            std::memcpy(to, &a, 8);
            std::memcpy(to + length + kNul - 8, &b, 8);
        } else if (length >= 4 - kNul) {
            std::uint32_t a, b;
            std::memcpy(&a, from, 4);
            std::memcpy(&b, from + length + kNul - 4, 4);
            std::memcpy(to, &a, 4);
            std::memcpy(to + length + kNul - 4, &b, 4);
        } else if (kNul > 0 || length > 0) {
            // 1 to 3 bytes: the first, the last and one between.
            const char first = from[0], middle = from[length / 2], last = from[length + kNul - 1];
            to[0] = first;
            to[length / 2] = middle;
            to[length + kNul - 1] = last;
        }
    } else if (ABSOLUTE_URL_COMPACT || (length > kShortCopy - kNul && !kShortOnly)) {
        if (length > 0)
            std::memcpy(to, from, length);
        if (kNul > 0)
            to[length] = from[length];
    } else if (length <= 32 - kNul) {
        copyTwoBlocks(to, from, length + kNul);
    } else {
        copyFourBlocks(to, from, length + kNul);
    }
}

// copyBytesScalar for the kept part of a base, usually that of
// "scheme://host/dir/": longer than a block and, on documentation sites, up
// to four. That range is tested first, then whether it takes two blocks or
// four. kShortOnly (each part at most kShortCopy bytes, as for copyBytes):
// two blocks alone are tested first and longer parts left to copyBytes, the
// shorter code on the prepared base's short path.
template <bool kShortOnly = false>
ABSOLUTE_URL_INLINE void copyPrefix(char *to, const char *from, std::size_t n) {
    if (!ABSOLUTE_URL_COMPACT && n - 17 < (kShortOnly ? 16 : 48)) {
        Block first, last;
        std::memcpy(&first, from, 16);
        std::memcpy(&last, from + n - 16, 16);
        if (!kShortOnly && ABSOLUTE_URL_LIKELY(n > 32)) { // a documentation site's, as a rule
            Block second, third;
            std::memcpy(&second, from + 16, 16);
            std::memcpy(&third, from + n - 32, 16);
            std::memcpy(to + 16, &second, 16);
            std::memcpy(to + n - 32, &third, 16);
        }
        std::memcpy(to, &first, 16);
        std::memcpy(to + n - 16, &last, 16);
    } else {
        copyBytes<kShortOnly>(to, from, n);
    }
}

} // namespace core

#endif // ABSOLUTE_URL_KERNELS_H
