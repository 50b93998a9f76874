// SPDX-License-Identifier: MIT
// The letter rule is written three times: the byte table, the word test and
// the SSE2 test. Every byte value, at every position of a block and at the
// end of the text, must be judged by all three as the table judges it.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "splice.h"

namespace {

bool tableSays(unsigned char c) { return core::kLetters[c]; }

TEST(LetterRule, TableHoldsTheAsciiLettersAlone) {
    for (unsigned c = 0; c < 256; ++c)
        EXPECT_EQ(tableSays(static_cast<unsigned char>(c)),
                  (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            << c;
}

TEST(LetterRule, WordTestAgreesWithTheTableAtEveryPosition) {
    constexpr std::size_t kWord = sizeof(core::Word);
    for (unsigned c = 0; c < 256; ++c) {
        for (std::size_t at = 0; at < kWord; ++at) {
            std::string word(kWord, 'm');
            word[at] = static_cast<char>(c);
            const core::Word bits = core::letterBits(word.data());
            const bool letter = ((bits >> (8 * at)) & 0x80) != 0;
            EXPECT_EQ(letter, tableSays(static_cast<unsigned char>(c))) << c << " at " << at;
            EXPECT_EQ(bits & ~(core::Word{0x80} << (8 * at)),
                      core::kHigh & ~(core::Word{0x80} << (8 * at)))
                << "the other bytes are letters";
        }
    }
}

// Every scan over texts long enough for each block size, with one byte
// changed at each position, and with letters alone up to the very end.
TEST(LetterRule, ScansAgreeWithTheTableAtEveryPositionAndAtTheEnd) {
    for (const std::size_t length : {8u, 9u, 16u, 24u, 64u, 65u, 80u, 143u}) {
        for (unsigned c = 0; c < 256; ++c) {
            for (std::size_t at = 0; at < length; ++at) {
                std::string text(length, 'K');
                text[at] = static_cast<char>(c);
                const std::size_t expected = tableSays(static_cast<unsigned char>(c)) ? length : at;
                ASSERT_EQ(core::leadingLetters(text.data(), length), expected)
                    << "byte " << c << " at " << at << " of " << length;
                ASSERT_EQ(core::longLetterRun(text.data(), length), expected)
                    << "byte " << c << " at " << at << " of " << length;
            }
        }
        // Letters to the end: the scan stops at the length, not past it.
        const std::string letters(length + 5, 'z');
        EXPECT_EQ(core::leadingLetters(letters.data(), length), length);
        EXPECT_EQ(core::longLetterRun(letters.data(), length), length);
    }
}

} // namespace
