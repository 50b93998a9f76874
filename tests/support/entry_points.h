// SPDX-License-Identifier: MIT
// Runs one reference and one base through every status-returning entry
// point, C and C++, and tells whether they all give the same answer; the
// buffer forms are tried at the sizes around the answer's, with guard bytes
// after the buffer. Shared by the tests and the fuzzer, so it needs no test
// framework.
#ifndef ABSOLUTE_URL_TESTS_ENTRY_POINTS_H
#define ABSOLUTE_URL_TESTS_ENTRY_POINTS_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "absolute_url.h"
#include "absolute_url.hpp"
#include "exact_copy.h"

namespace entry_points {

struct Answer {
    absoluteURLStatus status;
    std::string text; // empty unless status is ABSOLUTE_URL_OK
};

// A fuzz input: a reference, a NUL byte and a base. `base` ends at the next
// NUL, as a C string would; `rawBase` keeps every byte after the first NUL.
struct FuzzInput {
    std::string_view url, base, rawBase;
};

inline FuzzInput splitFuzzInput(std::string_view input) {
    const std::size_t split = std::min(input.find('\0'), input.size());
    const std::string_view rawBase = input.substr(std::min(split + 1, input.size()));
    return {input.substr(0, split), rawBase.substr(0, std::min(rawBase.find('\0'), rawBase.size())),
            rawBase};
}

inline bool operator==(const Answer &a, const Answer &b) {
    return a.status == b.status && a.text == b.text;
}

// The text with its unprintable bytes escaped, for reports.
inline std::string escaped(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += byte;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

inline std::string describe(const Answer &answer) {
    return std::string(absoluteURLStatusText(answer.status)) + " \"" + escaped(answer.text) + "\"";
}

// Collects the answers of the entry points and the first disagreement.
class Checker {
  public:
    explicit Checker(Answer expected) : expected_(std::move(expected)) {}

    void expect(const char *form, const Answer &got) {
        if (got == expected_ || !problem_.empty())
            return;
        problem_ =
            std::string(form) + " answered " + describe(got) + ", expected " + describe(expected_);
    }
    void fail(const std::string &what) {
        if (problem_.empty())
            problem_ = what;
    }
    const std::string &problem() const { return problem_; }
    const Answer &expected() const { return expected_; }

  private:
    Answer expected_;
    std::string problem_;
};

// An allocating C form: *result is the answer of `length` bytes (the length
// that a buffer form measured: a NUL may be inside) on OK, NULL otherwise.
template <typename Resolve>
Answer allocated(Checker &checker, const char *form, std::size_t length, Resolve resolve) {
    static char unset;
    char *result = &unset;
    Answer answer{resolve(&result), ""};
    if (result == &unset) {
        checker.fail(std::string(form) + " left *result unset");
        return answer;
    }
    if (answer.status == ABSOLUTE_URL_OK && result != nullptr) {
        answer.text.assign(result, length);
        if (result[length] != '\0')
            checker.fail(std::string(form) + " gave no NUL after the answer");
    } else if (result != nullptr) {
        checker.fail(std::string(form) + " left *result non-null on " +
                     absoluteURLStatusText(answer.status));
    }
    if (answer.status == ABSOLUTE_URL_OK && result == nullptr)
        checker.fail(std::string(form) + " answered OK with a null result");
    std::free(answer.status == ABSOLUTE_URL_OK ? result : nullptr);
    return answer;
}

// A C buffer form, `into(buffer, size, length)`, tried without a buffer and at
// sizes 0, one short of the answer, exactly the answer and more.
template <typename Into> void buffered(Checker &checker, const char *form, Into into) {
    const Answer &expected = checker.expected();
    const std::size_t needed = expected.text.size() + 1;
    constexpr std::size_t kGuard = 8;
    constexpr char kGuardByte = '\x5A';
    std::vector<std::size_t> sizes = {0, needed - 1, needed, needed + kGuard};
    std::size_t length = 12345;
    const absoluteURLStatus measured = into(nullptr, 0, &length);
    const bool ok = expected.status == ABSOLUTE_URL_OK;
    if (measured != (ok ? ABSOLUTE_URL_TOO_SMALL : expected.status) ||
        length != (ok ? expected.text.size() : 0))
        checker.fail(std::string(form) + " measuring call gave " + absoluteURLStatusText(measured) +
                     ", length " + std::to_string(length));
    for (const std::size_t size : sizes) {
        std::vector<char> storage(size + kGuard, kGuardByte);
        length = 12345;
        const absoluteURLStatus status = into(storage.data(), size, &length);
        const std::string at = std::string(form) + " at size " + std::to_string(size);
        for (std::size_t i = size; i < storage.size(); ++i) {
            if (storage[i] != kGuardByte) {
                checker.fail(at + " wrote past the buffer");
                break;
            }
        }
        const bool fits = ok && size >= needed;
        if (fits) {
            const bool answered = status == ABSOLUTE_URL_OK && length < size;
            checker.expect(at.c_str(),
                           {status, answered ? std::string(storage.data(), length) : ""});
            if (!answered)
                continue;
            if (length != expected.text.size() || storage[length] != '\0')
                checker.fail(at + " gave no NUL after the answer");
            continue;
        }
        const absoluteURLStatus due = ok ? ABSOLUTE_URL_TOO_SMALL : expected.status;
        if (status != due || length != (ok ? expected.text.size() : 0))
            checker.fail(at + " gave " + absoluteURLStatusText(status) + ", length " +
                         std::to_string(length));
        if (size > 0 && storage[0] != '\0')
            checker.fail(at + " left something other than an empty string");
    }
    // The length is optional.
    std::vector<char> storage(needed + kGuard, kGuardByte);
    const absoluteURLStatus status = into(storage.data(), needed, nullptr);
    checker.expect((std::string(form) + " without a length").c_str(),
                   {status, status == ABSOLUTE_URL_OK ? std::string(storage.data(), needed - 1)
                                                      : std::string()});
}

inline Answer fromCpp(const absolute_url::Result &result) {
    return {static_cast<absoluteURLStatus>(result.status), result.text};
}
inline Answer fromCpp(absolute_url::Status status, const std::string &text) {
    return {static_cast<absoluteURLStatus>(status), text};
}

// A resolveInto form into a string that held an earlier answer of every
// length up to one past the expected answer's (shorter than the kept part,
// between it and the answer, longer), each in capacity of its own; for a long
// answer, the first 64 lengths and those around the answer's.
template <typename Into>
void intoEveryEarlierLength(Checker &checker, const char *form, std::size_t answerLength,
                            Into into) {
    for (std::size_t had = 0; had <= answerLength + 1;
         had = had == 64 && answerLength > 66 ? answerLength - 1 : had + 1) {
        std::string out(had, 'z');
        const absolute_url::Status status = into(out);
        checker.expect((std::string(form) + " over " + std::to_string(had) + " bytes").c_str(),
                       fromCpp(status, out));
    }
}

// The C++ forms of a Base, copied and moved ones included.
inline void throughBase(Checker &checker, const absolute_url::Base &base, const char *form,
                        std::string_view url, std::size_t answerLength) {
    checker.expect(form, fromCpp(base.resolve(url)));
    std::string out = "left over from an earlier answer, long enough to need the heap";
    const absolute_url::Status status = base.resolveInto(out, url);
    checker.expect(form, fromCpp(status, out));
    intoEveryEarlierLength(checker, form, answerLength,
                           [&](std::string &into) { return base.resolveInto(into, url); });
}

// Every entry point on the texts at `u` and `b`, of `ul` and `bl` bytes, as
// they lie; returns the answer they agree on (that of absoluteURLResolveInto)
// and sets `problem` to the first disagreement, or leaves it empty.
inline Answer resolveEverywhereAt(const char *u, std::size_t ul, const char *b, std::size_t bl,
                                  std::string &problem) {
    const std::string_view base(b, bl);

    // The answer, sized by a measuring call and then filled in.
    std::size_t length = 0;
    Answer answer{absoluteURLResolveInto(nullptr, 0, &length, u, ul, b, bl), ""};
    if (answer.status == ABSOLUTE_URL_TOO_SMALL) {
        std::vector<char> storage(length + 1);
        answer.status =
            absoluteURLResolveInto(storage.data(), storage.size(), nullptr, u, ul, b, bl);
        answer.text.assign(storage.data(), length);
    }
    Checker checker{answer};
    checker.expect("absoluteURLResolve",
                   allocated(checker, "absoluteURLResolve", length, [&](char **result) {
                       return absoluteURLResolve(u, ul, b, bl, result);
                   }));
    buffered(checker, "absoluteURLResolveInto",
             [&](char *buffer, std::size_t size, std::size_t *n) {
                 return absoluteURLResolveInto(buffer, size, n, u, ul, b, bl);
             });
    absoluteURLBase prepared;
    absoluteURLPrepareBase(&prepared, b, bl);
    checker.expect("absoluteURLResolvePrepared",
                   allocated(checker, "absoluteURLResolvePrepared", length, [&](char **result) {
                       return absoluteURLResolvePrepared(&prepared, u, ul, result);
                   }));
    buffered(checker, "absoluteURLResolvePreparedInto",
             [&](char *buffer, std::size_t size, std::size_t *n) {
                 return absoluteURLResolvePreparedInto(&prepared, buffer, size, n, u, ul);
             });

    // The plan forms: the answer is a prefix of the base and a suffix of the
    // reference.
    const auto planned = [&](const char *form, absoluteURLStatus status, std::size_t kept,
                             std::size_t skipped) {
        if (kept > bl || skipped > ul || (status != ABSOLUTE_URL_OK && (kept | skipped) != 0)) {
            checker.fail(std::string(form) + " planned " + std::to_string(kept) + " and " +
                         std::to_string(skipped));
            return;
        }
        Answer got{status, ""};
        if (status == ABSOLUTE_URL_OK)
            got.text = std::string(b, kept) + std::string(u + skipped, ul - skipped);
        checker.expect(form, got);
    };
    std::size_t kept = 12345;
    std::size_t skipped = 12345;
    absoluteURLStatus status = absoluteURLPlan(u, ul, b, bl, &kept, &skipped);
    planned("absoluteURLPlan", status, kept, skipped);
    kept = skipped = 12345;
    status = absoluteURLPlanPrepared(&prepared, u, ul, &kept, &skipped);
    planned("absoluteURLPlanPrepared", status, kept, skipped);
    // What a base lends, found from a copy of it that is then overwritten:
    // the lent forms keep nothing of the text.
    absoluteURLLends lends;
    std::string copy(b, bl);
    absoluteURLPrepareLends(&lends, copy.data(), bl);
    copy.assign(bl, '/');
    kept = skipped = 12345;
    status = absoluteURLPlanLent(&lends, u, ul, &kept, &skipped);
    planned("absoluteURLPlanLent", status, kept, skipped);
    // In a batch, after another reference, laid end to end: the same plan.
    const std::string one = ul == 0 ? std::string() : std::string(u, ul);
    const std::string batch = "//x/" + one + one;
    const std::size_t lengths[] = {4, ul, ul};
    std::size_t plans[9];
    absoluteURLPlanPreparedMany(&prepared, batch.data(), lengths, 3, plans);
    for (std::size_t i = 1; i < 3; ++i)
        planned(("absoluteURLPlanPreparedMany, reference " + std::to_string(i)).c_str(),
                static_cast<absoluteURLStatus>(plans[3 * i]), plans[3 * i + 1], plans[3 * i + 2]);
    absoluteURLPlanLentMany(&lends, batch.data(), lengths, 3, plans);
    for (std::size_t i = 1; i < 3; ++i)
        planned(("absoluteURLPlanLentMany, reference " + std::to_string(i)).c_str(),
                static_cast<absoluteURLStatus>(plans[3 * i]), plans[3 * i + 1], plans[3 * i + 2]);
    // From each prefix: the same plan, or too few bytes to settle it (never
    // with all of them); once settled, every longer prefix settles it too.
    bool settled = false;
    for (std::size_t prefix = 0; prefix <= ul; prefix = prefix < 24 ? prefix + 1 : ul) {
        kept = skipped = 12345;
        status = absoluteURLPlanPreparedPrefix(&prepared, u, prefix, ul, &kept, &skipped);
        const std::string form = "absoluteURLPlanPreparedPrefix of " + std::to_string(prefix);
        if (status == ABSOLUTE_URL_UNSETTLED) {
            if (prefix == ul || settled || kept != 0 || skipped != 0)
                checker.fail(form + " did not settle the reference");
        } else {
            settled = true;
            planned(form.c_str(), status, kept, skipped);
        }
        std::size_t lentKept = 12345;
        std::size_t lentSkipped = 12345;
        const absoluteURLStatus lent =
            absoluteURLPlanLentPrefix(&lends, u, prefix, ul, &lentKept, &lentSkipped);
        if (lent != status || lentKept != kept || lentSkipped != skipped)
            checker.fail("absoluteURLPlanLentPrefix of " + std::to_string(prefix) +
                         " differs from absoluteURLPlanPreparedPrefix");
        if (prefix == ul)
            break;
    }

    const std::string_view urlView(u, ul);
    const std::string_view baseView(b, bl);
    checker.expect("absolute_url::resolve", fromCpp(absolute_url::resolve(urlView, baseView)));
    std::string out = "x";
    absolute_url::Status cppStatus = absolute_url::resolveInto(out, urlView, baseView);
    checker.expect("absolute_url::resolveInto", fromCpp(cppStatus, out));
    out.assign(4096, 'y'); // a large capacity, reused
    cppStatus = absolute_url::resolveInto(out, urlView, baseView);
    checker.expect("absolute_url::resolveInto, reusing", fromCpp(cppStatus, out));
    intoEveryEarlierLength(
        checker, "absolute_url::resolveInto", answer.text.size(),
        [&](std::string &into) { return absolute_url::resolveInto(into, urlView, baseView); });

    const absolute_url::Base original{std::string(base)};
    throughBase(checker, original, "absolute_url::Base", urlView, answer.text.size());
    // The copy is what is under test.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const absolute_url::Base copied(original);
    throughBase(checker, copied, "absolute_url::Base, copied", urlView, answer.text.size());
    absolute_url::Base source{std::string(base)};
    const absolute_url::Base moved(std::move(source));
    throughBase(checker, moved, "absolute_url::Base, moved", urlView, answer.text.size());
    absolute_url::Base assigned{"unrelated:/base"};
    assigned = copied;
    throughBase(checker, assigned, "absolute_url::Base, copy-assigned", urlView,
                answer.text.size());
    absolute_url::Base moveAssigned{"x"};
    moveAssigned = absolute_url::Base{std::string(base)};
    throughBase(checker, moveAssigned, "absolute_url::Base, move-assigned", urlView,
                answer.text.size());
    if (moved.text() != base)
        checker.fail("absolute_url::Base::text differs from the base");

    problem = checker.problem();
    return answer;
}

// Every entry point on (url, base), each in a heap block of exactly its size.
inline Answer resolveEverywhere(std::string_view url, std::string_view base, std::string &problem) {
    const support::HeapText urlBytes = support::exactBytes(url);
    const support::HeapText baseBytes = support::exactBytes(base);
    return resolveEverywhereAt(urlBytes.get(), url.size(), baseBytes.get(), base.size(), problem);
}

} // namespace entry_points

#endif // ABSOLUTE_URL_TESTS_ENTRY_POINTS_H
