#include <string>

#include "print_message.h"
#include "test_support.h"

namespace {

using support::stdoutOf;

#ifndef _WIN32

// The system's messages in each encoding the tests compile a locale for.
struct Encoding {
    const char *locale;
    const char *noHost;
    const char *noScheme;
    const char *error; // "エラー"
};

constexpr Encoding kEncodings[] = {
    {"C.UTF-8", "ベースURLにホスト名がありません", "ベースURLにスキーマがありません", "エラー"},
    {"ja_JP.UTF-8", "ベースURLにホスト名がありません", "ベースURLにスキーマがありません", "エラー"},
    {"ja_JP.EUC-JP",
     "\xa5\xd9\xa1\xbc\xa5\xb9URL\xa4\xcb\xa5\xdb\xa5\xb9\xa5\xc8\xcc\xbe\xa4\xac\xa4\xa2\xa4\xea"
     "\xa4\xde\xa4\xbb\xa4\xf3",
     "\xa5\xd9\xa1\xbc\xa5\xb9URL\xa4\xcb\xa5\xb9\xa5\xad\xa1\xbc\xa5\xde\xa4\xac\xa4\xa2\xa4\xea"
     "\xa4\xde\xa4\xbb\xa4\xf3",
     "\xa5\xa8\xa5\xe9\xa1\xbc"},
    {"ja_JP.SJIS",
     "\x83\x78\x81\x5b\x83\x58URL\x82\xc9\x83\x7a\x83\x58\x83\x67\x96\xbc\x82\xaa\x82\xa0\x82\xe8"
     "\x82\xdc\x82\xb9\x82\xf1",
     "\x83\x78\x81\x5b\x83\x58URL\x82\xc9\x83\x58\x83\x4c\x81\x5b\x83\x7d\x82\xaa\x82\xa0\x82\xe8"
     "\x82\xdc\x82\xb9\x82\xf1",
     "\x83\x47\x83\x89\x81\x5b"},
    // An encoding without the Japanese characters: one '?' for each.
    {"C", "???URL???????????", "???URL???????????", "???"},
};

TEST(PrintMessage, WritesEachMessageInTheEncodingOfTheLocale) {
    for (const auto &encoding : kEncodings) {
        SCOPED_TRACE(encoding.locale);
        support::ScopedLocale locale(encoding.locale);
        ASSERT_TRUE(locale.active()) << encoding.locale << " missing: is LOCPATH set?";
        EXPECT_EQ(stdoutOf([] { printMessage(L"ベースURLにホスト名がありません"); }),
                  std::string(encoding.noHost) + "\n");
        EXPECT_EQ(stdoutOf([] { printMessage(L"ベースURLにスキーマがありません"); }),
                  std::string(encoding.noScheme) + "\n");
        EXPECT_EQ(stdoutOf([] { printMessage(L"L%u:malloc(%u)エラー", 97u, 5u); }),
                  "L97:malloc(5)" + std::string(encoding.error) + "\n");
    }
}

TEST(PrintMessage, FormatsTheLargestNumbers) {
    support::ScopedLocale locale(support::kMessageLocale);
    ASSERT_TRUE(locale.active());
    EXPECT_EQ(stdoutOf([] { printMessage(L"L%u:malloc(%u)エラー", 4294967295u, 4294967295u); }),
              "L4294967295:malloc(4294967295)エラー\n");
}

// A conversion that would pass 255 bytes stops before the first character
// that does not fit whole.
TEST(PrintMessage, CutsAnOverlongConversionBetweenWholeCharacters) {
    struct Cut {
        const char *locale;
        std::wstring format;
        std::string expected;
    };
    std::string utf8Run, doubleByteRun;
    for (int i = 0; i < 84; ++i)
        utf8Run += "エ";
    for (int i = 0; i < 126; ++i)
        doubleByteRun += "\x83\x47";
    const Cut cuts[] = {
        // 1 + 3 * 84 = 253 bytes; one more character would make 256.
        {"C.UTF-8", L"x" + std::wstring(100, L'エ'), "x" + utf8Run},
        // 2 + 2 * 126 = 254 bytes; one more character would make 256.
        {"ja_JP.SJIS", L"xx" + std::wstring(200, L'エ'), "xx" + doubleByteRun},
    };
    for (const auto &cut : cuts) {
        SCOPED_TRACE(cut.locale);
        support::ScopedLocale locale(cut.locale);
        ASSERT_TRUE(locale.active());
        EXPECT_EQ(stdoutOf([&] { printMessage(cut.format.c_str()); }), cut.expected + "\n");
    }
}

#endif // _WIN32

// Formatting keeps at most 255 wide characters, however long the format or
// what its conversions produce.
TEST(PrintMessage, CutsAnOverlongMessageAt255Characters) {
    const std::wstring longFormat(300, L'x');
    EXPECT_EQ(stdoutOf([&] { printMessage(longFormat.c_str()); }), std::string(255, 'x') + "\n");

    const std::wstring nearlyFull = std::wstring(250, L'y') + L"%u";
    EXPECT_EQ(stdoutOf([&] { printMessage(nearlyFull.c_str(), 1234567890u); }),
              std::string(250, 'y') + "12345\n");

    const std::wstring exactlyFull(255, L'z');
    EXPECT_EQ(stdoutOf([&] { printMessage(exactlyFull.c_str()); }), std::string(255, 'z') + "\n");
}

} // namespace
