// SPDX-License-Identifier: MIT
// The original entry point: the shared splice, with a Japanese diagnostic
// line and a copy of the reference wherever the splice cannot answer.
#include "absolute_url.h"

#include <cstdlib>
#include <cstring>

#include "print_message.h"
#include "splice.h"

namespace {

// A new copy of `text` that free() releases, or null.
char *copyText(const char *text) {
#ifdef _WIN32
    return _strdup(text);
#else
    const std::size_t size = std::strlen(text) + 1;
    char *copy = static_cast<char *>(std::malloc(size));
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
#endif
}

// The planned join in one new string; on failure, the diagnostic and a copy
// of the whole reference.
char *join(const splice::Plan &plan, const char *url) {
    const std::size_t size = plan.length() + 1;
    char *joined = static_cast<char *>(std::malloc(size));
    if (joined == nullptr) {
        printMessage(L"L%u:malloc(%u)エラー", static_cast<unsigned>(__LINE__),
                     static_cast<unsigned>(size));
        return copyText(url);
    }
    // Both arguments are C strings here, so the rest is copied with its NUL:
    // splice::write, which must also take texts given by length, tests for
    // empty parts and stores the NUL apart, some 9 instructions a call more.
    std::memcpy(joined, plan.base, plan.kept);
    std::memcpy(joined + plan.kept, plan.rest, plan.restLength + 1);
    return joined;
}

} // namespace

char *absoluteURL(const char *url, const char *base) {
    const splice::Reference reference = splice::readReference<false>(url, 0);
    // A scheme-qualified reference is a plain copy: nothing to report, even
    // when the copy fails.
    if (reference.need == splice::Need::nothing)
        return copyText(url);

    const std::size_t kept = splice::lend(splice::TerminatedText{base}, reference.need);
    if (kept == splice::kNothing) {
        printMessage(reference.need == splice::Need::scheme ? L"ベースURLにスキーマがありません"
                                                            : L"ベースURLにホスト名がありません");
        return copyText(url);
    }
    const char *rest = url + reference.colons;
    const splice::Plan plan{ABSOLUTE_URL_OK, base, kept, rest, std::strlen(rest)};
    return join(plan, url);
}
