// SPDX-License-Identifier: MIT
// The status-returning forms, C and C++, give absoluteURL's answer wherever it
// prints nothing and the matching status where it prints, at every buffer
// size, and print nothing themselves.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "absolute_url.h"
#include "absolute_url.hpp"
#include "entry_points.h"
#include "guarded_text.h"
#include "test_support.h"

namespace {

using entry_points::Answer;
using entry_points::escaped;

// The status that matches what absoluteURL printed.
absoluteURLStatus statusOf(const std::string &printed) {
    if (printed.empty())
        return ABSOLUTE_URL_OK;
    if (printed == support::kNoSchemeLine)
        return ABSOLUTE_URL_NO_SCHEME;
    if (printed == support::kNoHostLine)
        return ABSOLUTE_URL_NO_HOST;
    ADD_FAILURE() << "absoluteURL printed an unexpected line: " << escaped(printed);
    return ABSOLUTE_URL_NO_MEMORY;
}

// absoluteURL's answer on a pair of C strings, as a status form would give it.
Answer legacyAnswer(std::string_view url, std::string_view base) {
    const auto u = support::exactCopy(url);
    const auto b = support::exactCopy(base);
    char *got = nullptr;
    const std::string printed = support::stdoutOf([&] { got = absoluteURL(u.get(), b.get()); });
    Answer answer{statusOf(printed), ""};
    if (got == nullptr)
        ADD_FAILURE() << "absoluteURL answered null";
    else if (answer.status == ABSOLUTE_URL_OK)
        answer.text = got;
    std::free(got);
    return answer;
}

// Every entry point on the pair, checked against `expected`; nothing printed.
void expectEverywhere(std::string_view url, std::string_view base, const Answer &expected) {
    SCOPED_TRACE("url \"" + escaped(url) + "\" base \"" + escaped(base) + "\"");
    std::string problem;
    Answer got;
    const std::string printed =
        support::stdoutOf([&] { got = entry_points::resolveEverywhere(url, base, problem); });
    EXPECT_EQ(problem, "");
    EXPECT_EQ(printed, "") << "a status form printed";
    EXPECT_EQ(got.status, expected.status) << absoluteURLStatusText(got.status);
    EXPECT_EQ(escaped(got.text), escaped(expected.text));
}

class StatusForms : public testing::Test {
  protected:
    support::ScopedEncoding encoding_{support::kMessageEncoding};
    void SetUp() override { ASSERT_TRUE(encoding_.active()); }
};

TEST_F(StatusForms, AgreeWithAbsoluteURLOnEveryRow) {
    for (const auto &row : cases::kCases)
        expectEverywhere(row.url, row.base, legacyAnswer(row.url, row.base));
}

// The fuzz corpus, compiled in: a reference, a NUL byte and a base each.
const std::string_view kCorpus[] = {
#include "corpus_inputs.inc"
};

TEST_F(StatusForms, AgreeWithAbsoluteURLOnTheFuzzCorpus) {
    ASSERT_GT(sizeof kCorpus / sizeof kCorpus[0], 1u);
    for (const std::string_view input : kCorpus) {
        const entry_points::FuzzInput pair = entry_points::splitFuzzInput(input);
        expectEverywhere(pair.url, pair.base, legacyAnswer(pair.url, pair.base));
    }
}

// Inside a given length a NUL byte is an ordinary byte: not a letter, not
// ':', '/' or '?', and copied as it stands.
TEST_F(StatusForms, TreatANulInsideTheLengthAsAnOrdinaryByte) {
    using namespace std::literals;
    const struct {
        std::string_view url, base;
        Answer expected;
    } rows[] = {
        {"a\0b"sv, "http://h/d/f"sv, {ABSOLUTE_URL_OK, "http://h/d/a\0b"s}},
        {"a\0://x"sv, "/d/f"sv, {ABSOLUTE_URL_OK, "/d/a\0://x"s}},
        {"\0"sv, ""sv, {ABSOLUTE_URL_OK, "\0"s}},
        {"x"sv, "/d\0/e?q/r"sv, {ABSOLUTE_URL_OK, "/d\0/x"s}},
        {"x"sv, "/d/e\0?q/r"sv, {ABSOLUTE_URL_OK, "/d/x"s}},
        {"/p"sv, "http://h\0st/x"sv, {ABSOLUTE_URL_OK, "http://h\0st/p"s}},
        {"//a"sv, "ht\0tp://h/"sv, {ABSOLUTE_URL_NO_SCHEME, ""}},
        {"/a"sv, "\0//h/x"sv, {ABSOLUTE_URL_NO_HOST, ""}},
        {"/a"sv, "http:/\0/h"sv, {ABSOLUTE_URL_NO_HOST, ""}},
        {":\0"sv, "/d/f"sv, {ABSOLUTE_URL_OK, "/d/\0"s}},
    };
    for (const auto &row : rows)
        expectEverywhere(row.url, row.base, row.expected);
}

// Rows whose texts end in the middle of what the splice reads: letter runs
// long enough for the block scans, ending exactly at the text's end; and
// answers whose parts are as long as each size of copy, and a byte more.
std::vector<std::pair<std::string, std::string>> edgeRows() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto &row : cases::kCases)
        rows.emplace_back(row.url, row.base);
    const std::size_t lengths[] = {1,  3,  4,  7,  8,  9,  15, 16,  17,
                                   31, 32, 33, 63, 64, 65, 80, 129, 200};
    for (const std::size_t n : lengths) {
        const std::string letters(n, 'q');
        rows.emplace_back(letters, "http://h/d/f");
        rows.emplace_back("//a", letters + ":");
        rows.emplace_back("/a", letters + "://h");
        rows.emplace_back("/a", letters);
        rows.emplace_back(letters + "://x", "/d/f");
        rows.emplace_back("x", "/d/" + letters);
        rows.emplace_back("x", std::string(n - 1, 'd') + "/f");
        rows.emplace_back("." + std::string(n - 1, 'q'), "http://h/d/f");
    }
    return rows;
}

// A text is read within its length alone: bytes that follow it, or stand
// before it, would change the answer if read (a reference "ab:/" cut from
// "ab://x", a base after "//h"), and a text against unreadable memory
// faults on a read past its end or before its start.
TEST_F(StatusForms, ReadNothingOutsideTheirTexts) {
    using support::GuardedText;
    using support::Placement;
    const std::string after = "://h/?";
    const std::string before = "//h/?:";
    for (const auto &[url, base] : edgeRows()) {
        SCOPED_TRACE("url \"" + escaped(url) + "\" base \"" + escaped(base) + "\"");
        std::string problem;
        const Answer expected = entry_points::resolveEverywhere(url, base, problem);
        ASSERT_EQ(problem, "");

        const std::string urlSlice = url + after;
        std::string baseSlice = before;
        baseSlice.append(base).append(after);
        Answer got = entry_points::resolveEverywhereAt(
            urlSlice.data(), url.size(), baseSlice.data() + before.size(), base.size(), problem);
        EXPECT_EQ(problem, "") << "slices";
        EXPECT_EQ(escaped(got.text), escaped(expected.text)) << "slices";

        for (const Placement u : {Placement::againstEnd, Placement::againstStart}) {
            for (const Placement b : {Placement::againstEnd, Placement::againstStart}) {
                const GuardedText guardedUrl(url, u);
                const GuardedText guardedBase(base, b);
                got = entry_points::resolveEverywhereAt(guardedUrl.data(), url.size(),
                                                        guardedBase.data(), base.size(), problem);
                EXPECT_EQ(problem, "") << "guarded";
                EXPECT_EQ(escaped(got.text), escaped(expected.text)) << "guarded";
            }
            // absoluteURL reads up to each NUL, and not one byte further.
            const GuardedText cUrl(url, u, true);
            const GuardedText cBase(base, u, true);
            char *legacy = nullptr;
            support::stdoutOf([&] { legacy = absoluteURL(cUrl.data(), cBase.data()); });
            ASSERT_NE(legacy, nullptr);
            EXPECT_EQ(escaped(legacy),
                      escaped(expected.status == ABSOLUTE_URL_OK ? expected.text : url));
            std::free(legacy);
        }
    }
}

TEST_F(StatusForms, AcceptNullPointersWithLengthZero) {
    // expectEverywhere passes an empty text as a null pointer.
    expectEverywhere("", "http://bb/cc", {ABSOLUTE_URL_OK, "http://bb/"});
    expectEverywhere("a", "", {ABSOLUTE_URL_OK, "a"});
    expectEverywhere("", "", {ABSOLUTE_URL_OK, ""});
    expectEverywhere("/a", "", {ABSOLUTE_URL_NO_HOST, ""});
    // And NULL itself, through every C form.
    char buffer[16] = "unchanged";
    std::size_t length = 99;
    char *result = nullptr;
    EXPECT_EQ(absoluteURLResolveInto(buffer, sizeof buffer, &length, nullptr, 0, nullptr, 0),
              ABSOLUTE_URL_OK);
    EXPECT_EQ(length, 0u);
    EXPECT_STREQ(buffer, "");
    ASSERT_EQ(absoluteURLResolve(nullptr, 0, "http://h/d", 10, &result), ABSOLUTE_URL_OK);
    EXPECT_STREQ(result, "http://h/");
    std::free(result);
    absoluteURLBase prepared;
    absoluteURLPrepareBase(&prepared, nullptr, 0);
    EXPECT_EQ(absoluteURLResolvePrepared(&prepared, "/a", 2, &result), ABSOLUTE_URL_NO_HOST);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(absoluteURLResolvePreparedInto(&prepared, nullptr, 0, &length, nullptr, 0),
              ABSOLUTE_URL_TOO_SMALL);
    std::size_t kept = 9;
    std::size_t skipped = 9;
    EXPECT_EQ(absoluteURLPlan(nullptr, 0, nullptr, 0, &kept, &skipped), ABSOLUTE_URL_OK);
    EXPECT_EQ(kept + skipped, 0u);
    EXPECT_EQ(absoluteURLPlanPreparedPrefix(&prepared, nullptr, 0, 0, &kept, &skipped),
              ABSOLUTE_URL_OK);
    absoluteURLLends lends;
    absoluteURLPrepareLends(&lends, nullptr, 0);
    EXPECT_EQ(absoluteURLPlanLent(&lends, "/a", 2, &kept, &skipped), ABSOLUTE_URL_NO_HOST);
    EXPECT_EQ(absoluteURLPlanLentPrefix(&lends, nullptr, 0, 0, &kept, &skipped), ABSOLUTE_URL_OK);
    // A batch of empty references, with no text at all.
    absoluteURLPrepareBase(&prepared, "http://h/d/f", 12);
    const std::size_t lengths[] = {0, 0};
    std::size_t plans[6] = {9, 9, 9, 9, 9, 9};
    absoluteURLPlanPreparedMany(&prepared, nullptr, lengths, 2, plans);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(plans[3 * i], static_cast<std::size_t>(ABSOLUTE_URL_OK));
        EXPECT_EQ(plans[3 * i + 1], 11u); // http://h/d/
        EXPECT_EQ(plans[3 * i + 2], 0u);
    }
    absoluteURLPrepareLends(&lends, "http://h/d/f", 12);
    absoluteURLPlanLentMany(&lends, nullptr, lengths, 1, plans);
    EXPECT_EQ(plans[1], 11u);
}

// The plan from a prefix: settled as soon as the bytes given decide the
// reference's kind, and never read past the reference's stated length, even
// when the caller says it holds more (a fixed-size head of a short reference).
TEST(PlanFromPrefix, SettlesAtTheFirstDecidingByteAndReadsNoFurtherThanTheReference) {
    using support::GuardedText;
    using support::Placement;
    absoluteURLBase prepared;
    absoluteURLPrepareBase(&prepared, "http://h/d/f", 12);
    struct Case {
        const char *prefix;
        std::size_t given;     // bytes of the prefix passed
        std::size_t urlLength; // the reference's stated length
        absoluteURLStatus status;
        std::size_t kept;
        std::size_t skipped;
    };
    const Case cases[] = {
        {"/abc", 1, 4, ABSOLUTE_URL_UNSETTLED, 0, 0},    // "/" or "//": not yet known
        {"/abc", 2, 4, ABSOLUTE_URL_OK, 8, 0},           // "/a": an absolute path
        {"//ab", 2, 4, ABSOLUTE_URL_OK, 5, 0},           // a network path
        {"abc://x", 3, 7, ABSOLUTE_URL_UNSETTLED, 0, 0}, // letters: a scheme may follow
        {"abc://x", 6, 7, ABSOLUTE_URL_OK, 0, 0},
        {"ab", 12, 2, ABSOLUTE_URL_OK, 11, 0},    // longer than the reference
        {"ab://x", 6, 2, ABSOLUTE_URL_OK, 11, 0}, // bytes past it not taken in
        {"::a", 12, 3, ABSOLUTE_URL_OK, 11, 2},
        {"", 12, 0, ABSOLUTE_URL_OK, 11, 0},
    };
    for (const Case &c : cases) {
        // The bytes the caller holds end against a guard page: reading past
        // what was given, or past the reference, faults.
        const std::size_t held = std::min({c.given, c.urlLength, std::strlen(c.prefix)});
        const GuardedText text(std::string_view(c.prefix, held), Placement::againstEnd);
        std::size_t kept = 99;
        std::size_t skipped = 99;
        const std::string form = std::string("prefix ") + c.prefix + " given " +
                                 std::to_string(c.given) + " of " + std::to_string(c.urlLength);
        EXPECT_EQ(absoluteURLPlanPreparedPrefix(&prepared, text.data(), c.given, c.urlLength, &kept,
                                                &skipped),
                  c.status)
            << form;
        EXPECT_EQ(kept, c.kept) << form;
        EXPECT_EQ(skipped, c.skipped) << form;
    }
}

TEST(StatusText, NamesEveryStatusAndNeverAnswersNull) {
    const std::pair<absoluteURLStatus, const char *> texts[] = {
        {ABSOLUTE_URL_OK, "resolved"},
        {ABSOLUTE_URL_NO_SCHEME, "the base has no scheme to lend"},
        {ABSOLUTE_URL_NO_HOST, "the base has no host to lend"},
        {ABSOLUTE_URL_NO_MEMORY, "out of memory"},
        {ABSOLUTE_URL_TOO_SMALL, "the buffer is too small for the answer"},
        {ABSOLUTE_URL_UNSETTLED, "the prefix given does not settle the reference"},
    };
    for (const auto &[status, text] : texts)
        EXPECT_STREQ(absoluteURLStatusText(status), text) << status;
    const int outside = 7; // within the enumeration's range, named by none
    EXPECT_STREQ(absoluteURLStatusText(static_cast<absoluteURLStatus>(outside)), "unknown status");
    EXPECT_STREQ(absolute_url::statusText(absolute_url::Status::noHost),
                 absoluteURLStatusText(ABSOLUTE_URL_NO_HOST));
}

// absoluteURLMessage on a whole reference, through a buffer that always holds it.
std::string messageFor(absoluteURLStatus status, std::string_view reference) {
    char buffer[ABSOLUTE_URL_MESSAGE_SIZE];
    const std::size_t length = absoluteURLMessage(buffer, sizeof buffer, status, reference.data(),
                                                  reference.size(), reference.size());
    EXPECT_EQ(std::strlen(buffer), length);
    return {buffer, length};
}

// Whether `text` is well-formed UTF-8 with no line break in it: each
// sequence decoded, then held to its shortest form and to the scalar values.
bool oneLineOfUTF8(std::string_view text) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned lead = byte(i);
        if (lead == '\n' || lead == '\r')
            return false;
        const std::size_t extra = lead < 0x80             ? 0
                                  : (lead & 0xe0) == 0xc0 ? 1
                                  : (lead & 0xf0) == 0xe0 ? 2
                                  : (lead & 0xf8) == 0xf0 ? 3
                                                          : 4;
        if (extra == 4 || i + extra >= text.size() + (extra == 0 ? 1 : 0))
            return false;
        std::uint32_t code = lead & (0x7fu >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((byte(i + k) & 0xc0) != 0x80)
                return false;
            code = code << 6 | (byte(i + k) & 0x3fu);
        }
        static const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += extra + 1;
    }
    return true;
}

TEST(Message, NamesTheReferenceQuotedAndEscapedOnOneLineOfUTF8) {
    const std::string scheme = "the base has no scheme to lend to the network-path reference ";
    const std::string host = "the base has no host to lend to the absolute-path reference ";
    const struct {
        absoluteURLStatus status;
        std::string reference, expected;
    } cases[] = {
        {ABSOLUTE_URL_NO_SCHEME, "//a", scheme + "\"//a\""},
        {ABSOLUTE_URL_NO_HOST, "/a\"b\\c", host + "\"/a\\\"b\\\\c\""},
        {ABSOLUTE_URL_NO_HOST, "", host + "\"\""},
        // Controls, DEL and a NUL as bytes; characters as they stand.
        {ABSOLUTE_URL_NO_HOST, std::string("/\t\n\r\0\x7f", 6),
         host + "\"/\\x09\\x0a\\x0d\\x00\\x7f\""},
        {ABSOLUTE_URL_NO_SCHEME, "//\xc3\xa9/\xe2\x82\xac/\xf0\x9f\x98\x80",
         scheme + "\"//\xc3\xa9/\xe2\x82\xac/\xf0\x9f\x98\x80\""},
        // C1 controls and the Unicode line and paragraph separators break lines too.
        {ABSOLUTE_URL_NO_HOST, "/\xc2\x85\xe2\x80\xa8\xe2\x80\xa9\xc2\xa0",
         host + "\"/\\xc2\\x85\\xe2\\x80\\xa8\\xe2\\x80\\xa9\xc2\xa0\""},
        // Not well-formed: an encoded surrogate, overlong forms, past U+10FFFF,
        // a lone continuation byte, a character cut by the end.
        {ABSOLUTE_URL_NO_SCHEME, "//\xed\xa0\x80", scheme + "\"//\\xed\\xa0\\x80\""},
        {ABSOLUTE_URL_NO_SCHEME, "//\xc0\xaf\xe0\x80\xaf",
         scheme + "\"//\\xc0\\xaf\\xe0\\x80\\xaf\""},
        {ABSOLUTE_URL_NO_SCHEME, "//\xf4\x90\x80\x80\xff",
         scheme + "\"//\\xf4\\x90\\x80\\x80\\xff\""},
        {ABSOLUTE_URL_NO_SCHEME, "//\x80\xe2\x82", scheme + "\"//\\x80\\xe2\\x82\""},
        // Other statuses are their text, with no reference.
        {ABSOLUTE_URL_NO_MEMORY, "//a", "out of memory"},
        {ABSOLUTE_URL_OK, "a", "resolved"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(escaped(c.reference));
        const std::string got = messageFor(c.status, c.reference);
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(oneLineOfUTF8(got)) << escaped(got);
    }
}

TEST(Message, ShowsABoundedHeadCutWhereACharacterEndsAndTheWholeLength) {
    const std::string host = "the base has no host to lend to the absolute-path reference ";
    const std::string hundred = "/" + std::string(99, 'a');
    EXPECT_EQ(messageFor(ABSOLUTE_URL_NO_HOST, hundred), host + "\"" + hundred + "\"");
    EXPECT_EQ(messageFor(ABSOLUTE_URL_NO_HOST, hundred + "b"),
              host + "\"" + hundred + "\"... (101 bytes)");
    // A character that the bound would split is left out whole.
    const std::string split = "/" + std::string(98, 'a') + "\xc3\xa9";
    EXPECT_EQ(messageFor(ABSOLUTE_URL_NO_HOST, split),
              host + "\"/" + std::string(98, 'a') + "\"... (101 bytes)");
    // Ten megabytes of bytes that all need escaping: still short, one line.
    const std::string huge = "/" + std::string(10u << 20, '\xff');
    const std::string got = messageFor(ABSOLUTE_URL_NO_HOST, huge);
    EXPECT_LE(got.size(), 1024u);
    EXPECT_TRUE(oneLineOfUTF8(got));
    EXPECT_NE(got.find("\"... (10485761 bytes)"), std::string::npos) << got;
    // A caller that converts only the head gets the same message.
    char head[ABSOLUTE_URL_MESSAGE_SIZE];
    absoluteURLMessage(head, sizeof head, ABSOLUTE_URL_NO_HOST, huge.data(),
                       ABSOLUTE_URL_MESSAGE_SHOWN + 3, huge.size());
    EXPECT_EQ(head, got);
}

TEST(Message, KeepsTheBufferRule) {
    const std::string whole = messageFor(ABSOLUTE_URL_NO_SCHEME, "//a");
    EXPECT_EQ(absoluteURLMessage(nullptr, 0, ABSOLUTE_URL_NO_SCHEME, "//a", 3, 3), whole.size());
    std::vector<char> exact(whole.size(), 'x');
    EXPECT_EQ(absoluteURLMessage(exact.data(), exact.size(), ABSOLUTE_URL_NO_SCHEME, "//a", 3, 3),
              whole.size());
    EXPECT_EQ(exact[0], '\0'); // never a cut message
    exact.push_back('x');
    absoluteURLMessage(exact.data(), exact.size(), ABSOLUTE_URL_NO_SCHEME, "//a", 3, 3);
    EXPECT_EQ(std::string(exact.data()), whole);
    EXPECT_EQ(messageFor(ABSOLUTE_URL_NO_HOST, {}),
              "the base has no host to lend to the absolute-path reference \"\"");
}

// Random bytes, long and short: every message is one bounded line of UTF-8.
TEST(Message, IsOneBoundedLineOfUTF8WhateverTheBytes) {
    std::uint32_t state = 12345;
    for (std::size_t round = 0; round < 2000; ++round) {
        std::string reference = "//";
        const std::size_t length = round % 300;
        for (std::size_t i = 0; i < length; ++i) {
            state = state * 1664525u + 1013904223u;
            reference += static_cast<char>(state >> 24);
        }
        const std::string got = messageFor(ABSOLUTE_URL_NO_SCHEME, reference);
        ASSERT_TRUE(oneLineOfUTF8(got)) << escaped(reference);
        ASSERT_LT(got.size(), static_cast<std::size_t>(ABSOLUTE_URL_MESSAGE_SIZE));
    }
}

// What a browser follows from a page as the splice would, and what it reads
// otherwise.
TEST(Serves, TellsTheReferencesABrowserFollowsAsTheSpliceDoes) {
    const std::pair<std::string_view, int> cases[] = {
        // The page itself, a place in it or a query of it.
        {"", 0},
        {"#top", 0},
        {"?page=2", 0},
        {"#", 0},
        // A scheme of its own, as URLs define one.
        {"mailto:x@example.com", 0},
        {"tel:1", 0},
        {"javascript:void(0)", 0},
        {"data:,", 0},
        {"HTTP://X", 0},
        {"h2://x/y", 0},
        {"a+b.c-d:x", 0},
        {"z:", 0},
        // Paths: relative, absolute, network.
        {"img/a.png", 1},
        {"/about", 1},
        {"//cdn.example.net/x.js", 1},
        {"../up/file", 1},
        {"page", 1},
        {"a/b:c", 1},
        {"./a:b", 1},
        // No scheme: it starts with a digit, a colon or a byte past ASCII, or
        // holds one that no scheme may before its ':'.
        {"1a:b", 1},
        {":a", 1},
        {"\xc3\xa9:x", 1},
        {"a b:c", 1},
        {"a_b:c", 1},
        {"a%3Ab", 1},
        {std::string_view("a\0:b", 4), 1},
        {" #top", 1}, // blanks are the caller's to strip
    };
    for (const auto &[reference, serves] : cases)
        EXPECT_EQ(absoluteURLServes(reference.data(), reference.size()), serves)
            << escaped(reference);
    EXPECT_EQ(absoluteURLServes(nullptr, 0), 0);
}

// The header's macros, the library's answer and the project's version agree.
TEST(Version, HeaderLibraryAndProjectAgree) {
    const std::string parts = std::to_string(ABSOLUTE_URL_VERSION_MAJOR) + "." +
                              std::to_string(ABSOLUTE_URL_VERSION_MINOR) + "." +
                              std::to_string(ABSOLUTE_URL_VERSION_PATCH);
    EXPECT_EQ(parts, ABSOLUTE_URL_VERSION);
    EXPECT_STREQ(absoluteURLVersion(), ABSOLUTE_URL_VERSION);
    EXPECT_STREQ(ABSOLUTE_URL_VERSION, ABSOLUTE_URL_PROJECT_VERSION);
}

TEST(CppResult, ConvertsToTrueOnlyWhenResolved) {
    EXPECT_TRUE(absolute_url::resolve("a", "http://h/d/f"));
    EXPECT_FALSE(absolute_url::resolve("//a", "xx"));
}

// A new answer is whole at every length, on either side of the stack buffer
// that short answers pass through: resolve and Base::resolve alike.
TEST(CppResolve, NewAnswersAreWholeAtEveryLength) {
    const absolute_url::Base base{"http://h/d/f"};
    const std::size_t lengths[] = {1, 200, 240, 241, 242, 300, 5000};
    for (const std::size_t length : lengths) {
        const std::string reference = "img/" + std::string(length, 'r');
        const std::string answer = "http://h/d/" + reference;
        SCOPED_TRACE("an answer of " + std::to_string(answer.size()) + " bytes");
        for (const absolute_url::Result &got :
             {absolute_url::resolve(reference, "http://h/d/f"), base.resolve(reference)}) {
            EXPECT_EQ(got.status, absolute_url::Status::ok);
            EXPECT_EQ(got.text, answer);
        }
    }
}

// A Base keeps answering after its original, or what it was made from, is gone.
TEST(CppBase, OwnsItsText) {
    std::string text = "http://h/d/f";
    auto base = std::make_unique<absolute_url::Base>(text);
    text.assign(64, 'z');
    const absolute_url::Base copy = *base;
    base.reset();
    EXPECT_EQ(copy.resolve("/x").text, "http://h/x");
    EXPECT_EQ(copy.text(), "http://h/d/f");
}

// A link rewritten in place: the reference, the base or both view the string
// that receives the answer (even its terminator alone), which must still be
// read as it stood. Short answers and answers longer than any stack buffer;
// each row runs with the answer outgrowing the string, whose storage then
// moves, and within its capacity, where the answer is written over what it
// reads.
TEST(CppResolveInto, ReadsInputsThatViewTheOutputBeforeWritingIt) {
    using absolute_url::Status;
    using namespace std::string_literals;
    static const absolute_url::Base page{"http://example.com/dir/page.html"};
    static const absolute_url::Base host{"http://h/"};
    static const std::string longDirectory = "http://h/" + std::string(300, 'd') + "/";
    static const std::string longName(300, 'n');
    static const absolute_url::Base longBase{longDirectory + "f"};
    const struct {
        const char *what;
        std::string out;
        Status (*into)(std::string &out);
        Status status;
        std::string answer;
    } rows[] = {
        {"the reference is the output", "img/a.png",
         [](std::string &s) { return absolute_url::resolveInto(s, s, "http://example.com/dir/p"); },
         Status::ok, "http://example.com/dir/img/a.png"},
        {"the base is the output", "http://h/d/",
         [](std::string &s) { return absolute_url::resolveInto(s, "abcdefgh", s); }, Status::ok,
         "http://h/d/abcdefgh"},
        {"both are parts of the output", "http://h/d/f x/y",
         [](std::string &s) {
             const std::string_view view = s;
             return absolute_url::resolveInto(s, view.substr(13), view.substr(0, 12));
         },
         Status::ok, "http://h/d/x/y"},
        {"the reference is the output's terminator", "abc",
         [](std::string &s) {
             return absolute_url::resolveInto(s, std::string_view(s.data() + s.size(), 1),
                                              "http://h/d/f");
         },
         Status::ok, "http://h/d/\0"s},
        {"a failure empties the output", "//a",
         [](std::string &s) { return absolute_url::resolveInto(s, s, "xx"); }, Status::noScheme,
         ""},
        {"a long answer: the reference is the output", longName,
         [](std::string &s) { return absolute_url::resolveInto(s, s, "http://h/d/f"); }, Status::ok,
         "http://h/d/" + longName},
        {"a long answer: the base is the output", longDirectory,
         [](std::string &s) { return absolute_url::resolveInto(s, "abcdefgh", s); }, Status::ok,
         longDirectory + "abcdefgh"},
        {"a long answer: the reference is the output's terminator", "abc",
         [](std::string &s) {
             return absolute_url::resolveInto(s, std::string_view(s.data() + s.size(), 1),
                                              longDirectory + "f");
         },
         Status::ok, longDirectory + "\0"s},
        {"Base: the reference is the output", "::/about",
         [](std::string &s) { return page.resolveInto(s, s); }, Status::ok,
         "http://example.com/about"},
        // Longer than the kept part, so that the base's bytes land on it.
        {"Base: the reference is the output and outlasts the kept part", "abcdefghijk",
         [](std::string &s) { return host.resolveInto(s, s); }, Status::ok, "http://h/abcdefghijk"},
        {"Base: the reference is the output's terminator", "abc",
         [](std::string &s) {
             return host.resolveInto(s, std::string_view(s.data() + s.size(), 1));
         },
         Status::ok, "http://h/\0"s},
        {"Base, a long answer: the reference is the output", longName,
         [](std::string &s) { return host.resolveInto(s, s); }, Status::ok, "http://h/" + longName},
        {"Base, a long answer: the reference is the output's terminator", "abc",
         [](std::string &s) {
             return longBase.resolveInto(s, std::string_view(s.data() + s.size(), 1));
         },
         Status::ok, longDirectory + "\0"s},
    };
    for (const auto &row : rows) {
        for (const std::size_t reserve : {std::size_t{0}, std::size_t{1000}}) {
            SCOPED_TRACE(std::string(row.what) + (reserve == 0
                                                      ? ", the answer outgrowing the string"
                                                      : ", within its capacity"));
            std::string s = row.out;
            s.reserve(reserve);
            EXPECT_EQ(row.into(s), row.status);
            EXPECT_EQ(escaped(s), escaped(row.answer));
        }
    }
}

// A copy answers for its own text once its source is gone and the source's
// storage holds other bytes (a short base lives inside the object itself).
TEST(CppBase, CopyOutlivesItsSourceAndItsStorage) {
    alignas(absolute_url::Base) unsigned char storage[sizeof(absolute_url::Base)];
    auto *source = new (storage) absolute_url::Base{"http://h/d/f"};
    const absolute_url::Base copy = *source;
    source->~Base();
    std::memset(storage, 0x5A, sizeof storage);
    EXPECT_EQ(copy.resolve("/x").text, "http://h/x");
    EXPECT_EQ(copy.resolve("y").text, "http://h/d/y");
    EXPECT_EQ(copy.resolve("//c").text, "http://c");
}

TEST(CppBase, MovedFromHoldsTheEmptyBase) {
    for (const std::string &text :
         {std::string("http://h/d/f"), std::string(100, 'd') + "/long/base"}) {
        absolute_url::Base source{text};
        const absolute_url::Base moved(std::move(source));
        absolute_url::Base assignedFrom{text};
        absolute_url::Base target{"x:/y"};
        target = std::move(assignedFrom);
        // What a moved-from Base holds is under test.
        // NOLINTNEXTLINE(bugprone-use-after-move,hicpp-invalid-access-moved)
        for (const absolute_url::Base *empty : {&source, &assignedFrom}) {
            EXPECT_EQ(empty->text(), "");
            EXPECT_EQ(empty->resolve("a").text, "a");
            EXPECT_EQ(empty->resolve("/a").status, absolute_url::Status::noHost);
            EXPECT_EQ(empty->resolve("//a").status, absolute_url::Status::noScheme);
        }
        EXPECT_EQ(moved.text(), text);
        EXPECT_EQ(target.text(), text);
    }
}

} // namespace
