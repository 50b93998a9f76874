// SPDX-License-Identifier: MIT
// The original entry point: the shared splice, with a Japanese diagnostic
// line and a copy of the reference wherever the splice cannot answer.
#include "absolute_url.h"

#include <cstdlib>
#include <cstring>

#include "print_message.h"
#include "splice.h"

namespace {

// A new copy of `text`, `length` bytes before its NUL, that free() releases,
// or null.
char *copyText(const char *text, std::size_t length) {
#ifdef _WIN32
    static_cast<void>(length);
    return _strdup(text);
#else
    char *copy = static_cast<char *>(std::malloc(length + 1));
    if (copy != nullptr)
        core::copyBytes(copy, text, length + 1); // with its NUL
    return copy;
#endif
}

// The planned join in one new string; on failure, the diagnostic and a copy
// of the whole reference.
ABSOLUTE_URL_INLINE char *join(const core::Plan &plan, const char *url, std::size_t urlLength) {
    const std::size_t size = plan.length() + 1;
    char *joined = static_cast<char *>(std::malloc(size));
    if (joined == nullptr) {
        printMessage(L"L%u:malloc(%u)エラー", static_cast<unsigned>(__LINE__),
                     static_cast<unsigned>(size));
        return copyText(url, urlLength);
    }
    core::write<false, true>(joined, plan); // the reference brings its NUL
    return joined;
}

} // namespace

char *absoluteURL(const char *url, const char *base) {
    // The reference's length is needed for the join anyway: measured first,
    // its letters are then read within it, a block at a time, and its NUL
    // ends the byte tests after them.
    const std::size_t urlLength = std::strlen(url);
    const core::Reference reference = core::readReference<true>(url, urlLength);
    // A scheme-qualified reference is a plain copy: nothing to report, even
    // when the copy fails.
    if (reference.need == core::Need::nothing)
        return copyText(url, urlLength);
    const core::Plan plan = core::plan(reference, url, urlLength, base, core::TerminatedText{base});
    if (plan.status == ABSOLUTE_URL_OK)
        return join(plan, url, urlLength);
    printMessage(plan.status == ABSOLUTE_URL_NO_SCHEME ? L"ベースURLにスキーマがありません"
                                                       : L"ベースURLにホスト名がありません");
    return copyText(url, urlLength);
}
