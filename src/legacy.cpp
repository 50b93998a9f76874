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
        core::copyBytes<false, 1>(copy, text, length); // with its NUL
    return copy;
#endif
}

// The diagnostic for a join that found no storage, and a copy of the whole
// reference: out of line, so that the join's straight path keeps its
// registers for itself.
ABSOLUTE_URL_NOINLINE char *joinFailed(std::size_t kept, std::size_t restLength, const char *url,
                                       std::size_t urlLength) {
    const std::size_t size = kept + restLength + 1;
    printMessage(L"L%u:malloc(%u)エラー", static_cast<unsigned>(__LINE__),
                 static_cast<unsigned>(size));
    return copyText(url, urlLength);
}

// The diagnostic for a base that cannot lend what the reference needs, and a
// copy of the whole reference.
ABSOLUTE_URL_NOINLINE char *unresolved(absoluteURLStatus status, const char *url,
                                       std::size_t urlLength) {
    printMessage(status == ABSOLUTE_URL_NO_SCHEME ? L"ベースURLにスキーマがありません"
                                                  : L"ベースURLにホスト名がありません");
    return copyText(url, urlLength);
}

// The planned join in one new string; on failure, the diagnostic and a copy
// of the whole reference.
ABSOLUTE_URL_INLINE char *join(const core::Plan &plan, const char *url, std::size_t urlLength) {
    char *joined = static_cast<char *>(std::malloc(plan.length() + 1));
    if (ABSOLUTE_URL_UNLIKELY(joined == nullptr))
        return joinFailed(plan.kept, plan.restLength, url, urlLength);
    core::write<false, true>(joined, plan); // the reference brings its NUL
    return joined;
}

// What a network-path or absolute-path reference, or one with leading
// colons, joins to. Out of line, so that the usual reference's path keeps
// its registers for itself.
ABSOLUTE_URL_NOINLINE char *joinOther(const char *url, std::size_t urlLength,
                                      core::Reference reference, const char *base) {
    const core::Plan plan = core::plan(reference, url, urlLength, base, core::TerminatedText{base});
    if (plan.status == ABSOLUTE_URL_OK)
        return join(plan, url, urlLength);
    return unresolved(plan.status, url, urlLength);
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
    // The usual reference, relative and without leading colons, planned on a
    // path of its own that knows there are none: every base lends it a
    // directory, if an empty one, and the whole reference follows.
    if (ABSOLUTE_URL_LIKELY(reference.need == core::Need::directory && reference.colons == 0))
        return join(core::plan(core::Reference{core::Need::directory, 0, reference.extent}, url,
                               urlLength, base, core::TerminatedText{base}),
                    url, urlLength);
    return joinOther(url, urlLength, reference, base);
}
