// Helpers shared by the tests: output capture, exact-size inputs, the
// encoding the tests expect diagnostics in.
#ifndef ABSOLUTE_URL_TESTS_SUPPORT_H
#define ABSOLUTE_URL_TESTS_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#ifndef _WIN32
#include <clocale>
#include <locale.h>
#endif

#include "cases.h"

namespace support {

// Runs `action` and returns what it wrote on standard output.
template <typename Action> std::string stdoutOf(Action action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

struct FreeDeleter {
    void operator()(char *text) const { std::free(text); }
};
using HeapText = std::unique_ptr<char, FreeDeleter>;

// A copy of `text` in a heap block of exactly its size, so that the address
// sanitizer catches a read past its terminator.
inline HeapText exactCopy(const char *text) {
    const std::size_t size = std::strlen(text) + 1;
    HeapText copy(static_cast<char *>(std::malloc(size)));
    if (copy)
        std::memcpy(copy.get(), text, size);
    return copy;
}

#ifndef _WIN32
// Switches the calling thread to a locale for the lifetime of the object; the
// locales are compiled into the build tree and found through LOCPATH.
class ScopedLocale {
  public:
    explicit ScopedLocale(const char *name) : locale_(newlocale(LC_ALL_MASK, name, nullptr)) {
        if (locale_ != nullptr)
            previous_ = uselocale(locale_);
    }
    ~ScopedLocale() {
        if (locale_ != nullptr) {
            uselocale(previous_);
            freelocale(locale_);
        }
    }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;
    bool active() const { return locale_ != nullptr; }

  private:
    locale_t locale_;
    locale_t previous_ = nullptr;
};
#endif

// The diagnostics as the tests expect them: UTF-8, which the tests switch to.
inline const char *const kNoSchemeLine = "ベースURLにスキーマがありません\n";
inline const char *const kNoHostLine = "ベースURLにホスト名がありません\n";
inline const char *const kErrorText = "エラー";
constexpr const char *kMessageLocale = "C.UTF-8";

// What a resolution with this outcome prints when storage does not run out.
inline std::string expectedOutput(cases::Outcome outcome) {
    switch (outcome) {
    case cases::Outcome::NoScheme:
        return kNoSchemeLine;
    case cases::Outcome::NoHost:
        return kNoHostLine;
    default:
        return "";
    }
}

} // namespace support

#endif // ABSOLUTE_URL_TESTS_SUPPORT_H
