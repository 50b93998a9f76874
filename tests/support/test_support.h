// SPDX-License-Identifier: MIT
// Helpers shared by the tests: output capture, exact-size inputs, the
// encoding the tests expect diagnostics in.
#ifndef ABSOLUTE_URL_TESTS_SUPPORT_H
#define ABSOLUTE_URL_TESTS_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <clocale>
#include <locale.h>
#include <unistd.h>
#endif

#include "cases.h"
#include "exact_copy.h"

// The messages in Shift_JIS, which code page 932 extends.
#define SHIFT_JIS_NO_HOST                                                                          \
    "\x83\x78\x81\x5b\x83\x58URL\x82\xc9\x83\x7a\x83\x58\x83\x67\x96\xbc\x82\xaa\x82\xa0\x82\xe8"  \
    "\x82\xdc\x82\xb9\x82\xf1"
#define SHIFT_JIS_NO_SCHEME                                                                        \
    "\x83\x78\x81\x5b\x83\x58URL\x82\xc9\x83\x58\x83\x4c\x81\x5b\x83\x7d\x82\xaa\x82\xa0\x82\xe8"  \
    "\x82\xdc\x82\xb9\x82\xf1"
#define SHIFT_JIS_ERROR "\x83\x47\x83\x89\x81\x5b"

namespace support {

#ifdef _WIN32
inline int duplicate(int fd) { return _dup(fd); }
// The descriptor takes the mode of the file it now refers to; standard output
// is put back into text mode, as a console or pipe has it, so that lines end
// as Windows writes them.
inline int redirect(int from, int to) {
    const int result = _dup2(from, to);
    _setmode(to, _O_TEXT);
    return result;
}
inline int closeDescriptor(int fd) { return _close(fd); }
inline int descriptorOf(std::FILE *file) { return _fileno(file); }
#else
inline int duplicate(int fd) { return dup(fd); }
inline int redirect(int from, int to) { return dup2(from, to); }
inline int closeDescriptor(int fd) { return close(fd); }
inline int descriptorOf(std::FILE *file) { return fileno(file); }
#endif

#ifdef _WIN32
// A file of a unique name, deleted when closed. Wine's tmpfile() fails now
// and then when two programs call it at once.
inline std::FILE *temporaryFile() {
    char directory[MAX_PATH + 1];
    char name[MAX_PATH + 1];
    if (GetTempPathA(sizeof directory, directory) == 0 ||
        GetTempFileNameA(directory, "abs", 0, name) == 0)
        return nullptr;
    return std::fopen(name, "w+bD");
}
#else
inline std::FILE *temporaryFile() { return std::tmpfile(); }
#endif

// Runs `action` and returns the bytes it wrote on standard output, exactly as
// they reached the file, line endings included.
template <typename Action> std::string stdoutOf(Action action) {
    std::FILE *sink = temporaryFile();
    EXPECT_NE(sink, nullptr) << "no temporary file to capture standard output";
    if (sink == nullptr)
        return "";
    std::fflush(stdout);
    const int saved = duplicate(1);
    redirect(descriptorOf(sink), 1);
    action();
    std::fflush(stdout);
    redirect(saved, 1);
    closeDescriptor(saved);

    std::string bytes;
    std::rewind(sink);
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, sink)) > 0)
        bytes.append(chunk, n);
    std::fclose(sink);
    return bytes;
}

#ifdef _WIN32
// A Windows process has one narrow encoding, its active code page, which the
// test run chooses (Wine takes it from the Unix locale it runs under); a test
// can only check that it is the one it expects, named by its number.
class ScopedEncoding {
  public:
    explicit ScopedEncoding(const char *codePage)
        : active_(GetACP() == std::strtoul(codePage, nullptr, 10)) {}
    bool active() const { return active_; }

  private:
    bool active_;
};

// The diagnostics as the tests expect them: code page 932, Windows line ends.
inline const char *const kNoSchemeLine = SHIFT_JIS_NO_SCHEME "\r\n";
inline const char *const kNoHostLine = SHIFT_JIS_NO_HOST "\r\n";
inline const char *const kErrorText = SHIFT_JIS_ERROR;
inline const char *const kNewline = "\r\n";
constexpr const char *kMessageEncoding = "932";
constexpr const char *kShiftJisEncoding = "932";
#else
// Switches the calling thread to a locale for the lifetime of the object; the
// locales are compiled into the build tree and found through LOCPATH.
class ScopedEncoding {
  public:
    explicit ScopedEncoding(const char *name) : locale_(newlocale(LC_ALL_MASK, name, nullptr)) {
        if (locale_ != nullptr)
            previous_ = uselocale(locale_);
    }
    ~ScopedEncoding() {
        if (locale_ != nullptr) {
            uselocale(previous_);
            freelocale(locale_);
        }
    }
    ScopedEncoding(const ScopedEncoding &) = delete;
    ScopedEncoding &operator=(const ScopedEncoding &) = delete;
    bool active() const { return locale_ != nullptr; }

  private:
    locale_t locale_;
    locale_t previous_ = nullptr;
};

// The diagnostics as the tests expect them: UTF-8, which the tests switch to.
inline const char *const kNoSchemeLine = "ベースURLにスキーマがありません\n";
inline const char *const kNoHostLine = "ベースURLにホスト名がありません\n";
inline const char *const kErrorText = "エラー";
inline const char *const kNewline = "\n";
constexpr const char *kMessageEncoding = "C.UTF-8";
constexpr const char *kShiftJisEncoding = "ja_JP.SJIS";
#endif

// What a resolution ending in this status prints when storage does not run out.
inline std::string expectedOutput(cases::Status status) {
    switch (status) {
    case cases::Status::NoScheme:
        return kNoSchemeLine;
    case cases::Status::NoHost:
        return kNoHostLine;
    default:
        return "";
    }
}

} // namespace support

#endif // ABSOLUTE_URL_TESTS_SUPPORT_H
