// SPDX-License-Identifier: MIT
// absoluteURL gives every row of the table its answer and its diagnostic, in
// new storage, however long the reference and the base are.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "absolute_url.h"
#include "test_support.h"

namespace {

using cases::kCases;
using support::exactCopy;
using support::stdoutOf;

// Long answers are compared by length and first differing offset, not printed.
testing::AssertionResult sameLongText(const std::string &expected, const char *got) {
    const std::size_t gotLength = std::strlen(got);
    const auto differ = std::mismatch(expected.begin(), expected.end(), got, got + gotLength);
    if (differ.first == expected.end() && differ.second == got + gotLength)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "expected " << expected.size() << " bytes, got " << gotLength
           << "; first difference at offset " << (differ.first - expected.begin());
}

class AbsoluteURL : public testing::Test {
  protected:
    support::ScopedEncoding encoding_{support::kMessageEncoding};
    void SetUp() override {
        ASSERT_TRUE(encoding_.active())
            << "encoding " << support::kMessageEncoding << " not in force";
    }
};

TEST_F(AbsoluteURL, AnswersEveryRowAndPrintsItsDiagnostic) {
    for (const auto &row : kCases) {
        SCOPED_TRACE(row);
        const auto url = exactCopy(row.url);
        const auto base = exactCopy(row.base);
        char *got = nullptr;
        const std::string printed = stdoutOf([&] { got = absoluteURL(url.get(), base.get()); });
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got, row.expected);
        EXPECT_EQ(printed, support::expectedOutput(row.status));
        // Always new storage, and the arguments are left as they were.
        EXPECT_NE(got, url.get());
        EXPECT_NE(got, base.get());
        EXPECT_STREQ(url.get(), row.url);
        EXPECT_STREQ(base.get(), row.base);
        std::free(got);
    }
}

// Inputs of a mebibyte: answers stay exact however far the scans must go.
TEST_F(AbsoluteURL, ResolvesLongReferencesAndBases) {
    const std::string letters(1 << 20, 'a');
    const std::string noSlashQuery = std::string(1 << 20, 'x') + "?";
    const std::string rootQuery = "/" + std::string(1 << 20, 'x') + "?/q";
    struct LongCase {
        std::string url, base, expected;
    };
    const LongCase rows[] = {
        {letters, "http://h/d/f", "http://h/d/" + letters},
        {letters + "://x", "", letters + "://x"},
        {"a", noSlashQuery, "a"},
        {"a", rootQuery, "/a"},
        {"/" + letters, "http://" + letters, "http://" + letters + "/" + letters},
        {"//a", letters + ":", letters + "://a"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const LongCase &row = rows[i];
        SCOPED_TRACE("long row " + std::to_string(i) + ": url of " +
                     std::to_string(row.url.size()) + " bytes (" + row.url.substr(0, 16) +
                     "...), base of " + std::to_string(row.base.size()) + " bytes (" +
                     row.base.substr(0, 16) + "...)");
        const auto url = exactCopy(row.url.c_str());
        const auto base = exactCopy(row.base.c_str());
        char *got = absoluteURL(url.get(), base.get());
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(sameLongText(row.expected, got));
        std::free(got);
    }
}

// Long runs of letters are read by blocks: a run must end exactly at its first
// non-letter, whatever its length and wherever that byte falls in a block.
TEST(LetterRuns, EndAtTheirFirstNonLetterAtEveryOffset) {
    const std::string alphabet = "AZazBYbyMNmn";
    const char stops[] = {'@', '[', '`', '{', '\xC1', '\xDA', '\xE1', '\xFA', '9'};
    absoluteURLBase prepared;
    const std::string base = "/d/f";
    absoluteURLPrepareBase(&prepared, base.data(), base.size());
    std::vector<char> buffer(512);
    std::size_t failures = 0;
    for (std::size_t run = 1; run <= 200 && failures < 5; ++run) {
        std::string letters;
        while (letters.size() < run)
            letters += alphabet[letters.size() % alphabet.size()];
        // stop == run: letters alone, so the reference names its scheme.
        for (std::size_t stop = 0; stop <= run; ++stop) {
            for (const char byte : stops) {
                std::string url = letters;
                if (stop < run)
                    url[stop] = byte;
                url += "://x";
                const std::string expected = stop == run ? url : "/d/" + url;
                const auto exact = exactCopy(url.c_str());
                char *legacy = absoluteURL(exact.get(), "/d/f");
                std::size_t length = 0;
                const auto bytes = support::exactBytes(url);
                const absoluteURLStatus status = absoluteURLResolvePreparedInto(
                    &prepared, buffer.data(), buffer.size(), &length, bytes.get(), url.size());
                const bool agreed = legacy != nullptr && expected == legacy &&
                                    status == ABSOLUTE_URL_OK &&
                                    expected == std::string(buffer.data(), length);
                std::free(legacy);
                if (!agreed) {
                    ADD_FAILURE() << "run of " << run << " letters, stop at " << stop << " byte 0x"
                                  << std::hex << (static_cast<unsigned>(byte) & 0xFFu) << std::dec;
                    ++failures;
                }
                if (stop == run)
                    break; // one reference of letters alone is enough
            }
        }
    }
}

} // namespace
