// SPDX-License-Identifier: MIT
// printMessage writes each message as one line in the encoding in force, with
// its numbers, a '?' for each character the encoding lacks, and long messages
// cut between whole characters.
#include <string>
#include <vector>

#include "print_message.h"
#include "test_support.h"

namespace {

using support::kNewline;
using support::stdoutOf;

// The system's messages in each encoding the tests can switch to.
struct Encoding {
    const char *name;
    const char *noHost;
    const char *noScheme;
    const char *error; // "エラー"
};

constexpr Encoding kEncodings[] = {
#ifdef _WIN32
    // The code page of a Japanese Windows (Wine under ja_JP.UTF-8).
    {"932", SHIFT_JIS_NO_HOST, SHIFT_JIS_NO_SCHEME, SHIFT_JIS_ERROR},
#else
    {"C.UTF-8", "ベースURLにホスト名がありません", "ベースURLにスキーマがありません", "エラー"},
    {"ja_JP.UTF-8", "ベースURLにホスト名がありません", "ベースURLにスキーマがありません", "エラー"},
    {"ja_JP.EUC-JP",
     "\xa5\xd9\xa1\xbc\xa5\xb9URL\xa4\xcb\xa5\xdb\xa5\xb9\xa5\xc8\xcc\xbe\xa4\xac\xa4\xa2\xa4\xea"
     "\xa4\xde\xa4\xbb\xa4\xf3",
     "\xa5\xd9\xa1\xbc\xa5\xb9URL\xa4\xcb\xa5\xb9\xa5\xad\xa1\xbc\xa5\xde\xa4\xac\xa4\xa2\xa4\xea"
     "\xa4\xde\xa4\xbb\xa4\xf3",
     "\xa5\xa8\xa5\xe9\xa1\xbc"},
    {"ja_JP.SJIS", SHIFT_JIS_NO_HOST, SHIFT_JIS_NO_SCHEME, SHIFT_JIS_ERROR},
    // An encoding without the Japanese characters: one '?' for each.
    {"C", "???URL???????????", "???URL???????????", "???"},
#endif
};

TEST(PrintMessage, WritesEachMessageInTheEncodingInForce) {
    for (const auto &encoding : kEncodings) {
        SCOPED_TRACE(encoding.name);
        support::ScopedEncoding inForce(encoding.name);
        ASSERT_TRUE(inForce.active()) << "encoding " << encoding.name << " not available";
        EXPECT_EQ(stdoutOf([] { printMessage(L"ベースURLにホスト名がありません"); }),
                  encoding.noHost + std::string(kNewline));
        EXPECT_EQ(stdoutOf([] { printMessage(L"ベースURLにスキーマがありません"); }),
                  encoding.noScheme + std::string(kNewline));
        EXPECT_EQ(stdoutOf([] { printMessage(L"L%u:malloc(%u)エラー", 97u, 5u); }),
                  "L97:malloc(5)" + std::string(encoding.error) + kNewline);
    }
}

TEST(PrintMessage, FormatsTheLargestNumbers) {
    support::ScopedEncoding inForce(support::kMessageEncoding);
    ASSERT_TRUE(inForce.active());
    EXPECT_EQ(stdoutOf([] { printMessage(L"L%u:malloc(%u)エラー", 4294967295u, 4294967295u); }),
              "L4294967295:malloc(4294967295)" + std::string(support::kErrorText) + kNewline);
}

// Formatting keeps at most 255 wide characters, however long the format or
// what its conversions produce.
TEST(PrintMessage, CutsAnOverlongMessageAt255Characters) {
    const std::wstring longFormat(300, L'x');
    EXPECT_EQ(stdoutOf([&] { printMessage(longFormat.c_str()); }),
              std::string(255, 'x') + kNewline);

    const std::wstring nearlyFull = std::wstring(250, L'y') + L"%u";
    EXPECT_EQ(stdoutOf([&] { printMessage(nearlyFull.c_str(), 1234567890u); }),
              std::string(250, 'y') + "12345" + kNewline);

    const std::wstring exactlyFull(255, L'z');
    EXPECT_EQ(stdoutOf([&] { printMessage(exactlyFull.c_str()); }),
              std::string(255, 'z') + kNewline);
}

// A conversion that would pass 255 bytes stops before the first character
// that does not fit whole.
TEST(PrintMessage, CutsAnOverlongConversionBetweenWholeCharacters) {
    struct Cut {
        const char *encoding;
        std::wstring format;
        std::string expected;
    };
    std::string doubleByteRun;
    for (int i = 0; i < 126; ++i)
        doubleByteRun += "\x83\x47";
    std::vector<Cut> cuts = {
        // 2 + 2 * 126 = 254 bytes; one more character would make 256.
        {support::kShiftJisEncoding, L"xx" + std::wstring(200, L'エ'), "xx" + doubleByteRun},
        // The cut ends at the first character that does not fit, although a
        // shorter one after it would.
        {support::kShiftJisEncoding, L"xx" + std::wstring(127, L'エ') + L"y", "xx" + doubleByteRun},
    };
#ifndef _WIN32
    std::string utf8Run;
    for (int i = 0; i < 84; ++i)
        utf8Run += "エ";
    // 1 + 3 * 84 = 253 bytes; one more character would make 256.
    cuts.push_back({"C.UTF-8", L"x" + std::wstring(100, L'エ'), "x" + utf8Run});
    cuts.push_back({"C.UTF-8", L"x" + std::wstring(85, L'エ') + L"yz", "x" + utf8Run});
    // Too long in wide characters as well: 255 of them, each a '?'.
    cuts.push_back({"C", std::wstring(300, L'エ'), std::string(255, '?')});
#endif
    for (const auto &cut : cuts) {
        SCOPED_TRACE(cut.encoding);
        support::ScopedEncoding inForce(cut.encoding);
        ASSERT_TRUE(inForce.active());
        EXPECT_EQ(stdoutOf([&] { printMessage(cut.format.c_str()); }), cut.expected + kNewline);
    }
}

} // namespace
