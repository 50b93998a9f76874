// SPDX-License-Identifier: MIT
// absoluteURL gives every row of the table its answer and its diagnostic, in
// new storage, however long the reference and the base are.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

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

} // namespace
