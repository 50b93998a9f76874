// SPDX-License-Identifier: MIT
// Every fast scan and copy of the core agrees with its plain scalar twin: on
// every byte value, at every position of texts whose lengths lie around each
// block size (4, 8, 16, 32, 64 bytes and the 64-byte loop), each text in
// storage of exactly its size, so that the sanitizers see a read past its end.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "kernels.h"

namespace {

// Lengths on both sides of every block size that the kernels use.
std::vector<std::size_t> lengthsAroundBlocks() {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 20; ++n)
        lengths.push_back(n);
    for (const std::size_t block : {24u, 32u, 48u, 64u, 80u, 128u, 144u})
        for (const std::size_t n : {block - 1, block, block + 1})
            lengths.push_back(n);
    return lengths;
}

// A text of exactly `length` bytes of `fill`, with `c` at `at` (when inside),
// and one NUL after it for the scans of terminated texts.
struct Text {
    std::unique_ptr<char[]> bytes;
    Text(std::size_t length, char fill, std::size_t at, char c) : bytes(new char[length + 1]) {
        std::memset(bytes.get(), fill, length);
        if (at < length)
            bytes[at] = c;
        bytes[length] = '\0';
    }
};

TEST(Kernels, LetterTableHoldsTheAsciiLettersAlone) {
    for (unsigned c = 0; c < 256; ++c)
        EXPECT_EQ(core::kLetters[c], (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
}

// The word form, which 32-bit Windows and WebAssembly scan with, on every
// platform: each byte value at each position of a word.
TEST(Kernels, WordLetterTestAgreesWithTheTable) {
    constexpr std::size_t kWord = sizeof(core::Word);
    for (unsigned c = 0; c < 256; ++c) {
        for (std::size_t at = 0; at < kWord; ++at) {
            const Text word(kWord, 'm', at, static_cast<char>(c));
            const core::Word bits = core::letterBits(word.bytes.get());
            const core::Word mine = core::Word{0x80} << (8 * at);
            EXPECT_EQ((bits & mine) != 0, core::kLetters[c]) << c << " at " << at;
            EXPECT_EQ(bits & ~mine, core::kHigh & ~mine) << "the other bytes are letters";
        }
    }
}

TEST(Kernels, LetterScansAgreeWithTheirTwins) {
    for (const std::size_t length : lengthsAroundBlocks()) {
        for (unsigned c = 0; c < 256; ++c) {
            // Past the end, too: letters alone up to the length.
            for (std::size_t at = 0; at <= length; ++at) {
                const Text text(length, 'K', at, static_cast<char>(c));
                const char *t = text.bytes.get();
                const std::size_t whole = core::leadingLettersScalar(t, length);
                ASSERT_EQ(core::leadingLetters(t, length), whole)
                    << c << " at " << at << " of " << length;
                ASSERT_EQ(core::longLetterRun(t, length), whole)
                    << c << " at " << at << " of " << length;
                if (whole >= core::kHead) { // the texts it is given
                    ASSERT_EQ(core::lettersPastHead(t, length), whole)
                        << c << " at " << at << " of " << length;
                }
                ASSERT_EQ(core::headLetters(t, length), core::headLettersScalar(t, length))
                    << c << " at " << at << " of " << length;
            }
        }
    }
}

// The searches: a '/' or a '?' (or any other byte) at each position, and a
// second one elsewhere, so that the first and the last differ.
TEST(Kernels, SearchesAgreeWithTheirTwins) {
    for (const std::size_t length : lengthsAroundBlocks()) {
        for (unsigned c = 1; c < 256; ++c) {
            for (std::size_t at = 0; at <= length; ++at) {
                for (const std::size_t other : {std::size_t{0}, length / 2, length}) {
                    Text text(length, 'd', at, static_cast<char>(c));
                    if (other < length)
                        text.bytes[other] = static_cast<char>(c);
                    const char *t = text.bytes.get();
                    ASSERT_EQ(core::throughLastSlash(t, length),
                              core::throughLastSlashScalar(t, length))
                        << c << " at " << at << " and " << other << " of " << length;
                    const char b = static_cast<char>(c);
                    ASSERT_EQ(core::firstOf(t, t + length, b),
                              core::firstOfScalar(t, t + length, b));
                    ASSERT_EQ(core::firstOrEnd(t, b), core::firstOrEndScalar(t, b));
                }
            }
        }
    }
    EXPECT_EQ(core::throughLastSlash(nullptr, 0), 0u);
    EXPECT_EQ(core::firstOf(nullptr, nullptr, '?'), nullptr);
}

// A copy writes the `n` bytes as its twin does, each byte where it belongs
// (they all differ up to 256), and nothing around them.
template <typename Copy> void expectCopiesAsTheTwin(Copy copy, std::size_t longest) {
    for (std::size_t n = 0; n <= longest; ++n) {
        const Text from(n, 'a', n, 'a');
        for (std::size_t i = 0; i < n; ++i)
            from.bytes[i] = static_cast<char>((i * 37 + n) & 0xFF);
        std::vector<char> mine(n + 2, '#'), twin(n + 2, '#');
        copy(mine.data() + 1, from.bytes.get(), n);
        core::copyBytesScalar(twin.data() + 1, from.bytes.get(), n);
        ASSERT_EQ(mine, twin) << n << " bytes";
    }
    copy(nullptr, nullptr, 0); // an empty part with no storage
}

// The copy of a text with the NUL after it, given the text's length alone.
template <bool kShortOnly> void copyWithNul(char *to, const char *from, std::size_t n) {
    if (n > 0)
        core::copyBytes<kShortOnly, 1>(to, from, n - 1);
}

TEST(Kernels, CopiesAgreeWithTheirTwin) {
    expectCopiesAsTheTwin(core::copyBytes<false>, 3 * core::kShortCopy);
    expectCopiesAsTheTwin(core::copyBytes<true>, core::kShortCopy);
    expectCopiesAsTheTwin(copyWithNul<false>, 3 * core::kShortCopy);
    expectCopiesAsTheTwin(copyWithNul<true>, core::kShortCopy);
    expectCopiesAsTheTwin(core::copyPrefix<false>, 3 * core::kShortCopy);
    expectCopiesAsTheTwin(core::copyPrefix<true>, core::kShortCopy);
}

} // namespace
