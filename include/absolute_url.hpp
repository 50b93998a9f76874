// SPDX-License-Identifier: MIT
// absolute_url for C++17: the status-returning forms of absolute_url.h with
// std::string_view in and values out. Inline over the C functions alone, so
// that the library itself needs no C++ runtime.
//
// Nothing here throws for a failed resolution, nor when storage runs out
// while resolving: the status says so (Status::noMemory). Every function may
// be called from many threads at once; nothing prints.
#ifndef ABSOLUTE_URL_HPP
#define ABSOLUTE_URL_HPP

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "absolute_url.h"

namespace absolute_url {

// How a resolution ended; the values are those of absoluteURLStatus.
enum class Status { ok, noScheme, noHost, noMemory };

static_assert(static_cast<int>(Status::ok) == ABSOLUTE_URL_OK, "Status::ok");
static_assert(static_cast<int>(Status::noScheme) == ABSOLUTE_URL_NO_SCHEME, "Status::noScheme");
static_assert(static_cast<int>(Status::noHost) == ABSOLUTE_URL_NO_HOST, "Status::noHost");
static_assert(static_cast<int>(Status::noMemory) == ABSOLUTE_URL_NO_MEMORY, "Status::noMemory");

// A short English text naming `status`; static storage, never null.
inline const char *statusText(Status status) noexcept {
    return absoluteURLStatusText(static_cast<absoluteURLStatus>(status));
}

struct Result {
    Status status;
    std::string text; // the answer when status is ok, else empty

    explicit operator bool() const noexcept { return status == Status::ok; }
};

namespace detail {

// Whether `text` lies, even in part, in the characters of `s` or its
// terminator: writing to `s` could then change it before it is read. (A view
// of bytes past them was made before `s` last changed, which ended it.)
inline bool overlaps(const std::string &s, std::string_view text) noexcept {
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    const auto begin = reinterpret_cast<std::uintptr_t>(s.data());
    return !text.empty() && at <= begin + s.size() && begin < at + text.size();
}

// What the C plan forms tell: the status, and the answer's parts.
struct Planned {
    absoluteURLStatus status;
    std::size_t kept;    // bytes of the base
    std::size_t skipped; // leading bytes of the reference left out
};

// The C forms set every member, failing or not.
inline Planned plan(std::string_view url, std::string_view base) noexcept {
    Planned planned; // NOLINT(cppcoreguidelines-pro-type-member-init)
    planned.status = absoluteURLPlan(url.data(), url.size(), base.data(), base.size(),
                                     &planned.kept, &planned.skipped);
    return planned;
}

inline Planned plan(const absoluteURLBase &prepared, std::string_view url) noexcept {
    Planned planned; // NOLINT(cppcoreguidelines-pro-type-member-init)
    planned.status =
        absoluteURLPlanPrepared(&prepared, url.data(), url.size(), &planned.kept, &planned.skipped);
    return planned;
}

// Copies `n` bytes between storage that does not overlap. Answers and their
// parts are short: up to 32 bytes move without a call into the C library, by
// loads of the widest size that fits taken from both ends (they may cover the
// same bytes twice). `from` may be null when `n` is 0.
// GCC, once this is inlined where `from` is a short array, warns of the
// wider loads on paths that `n` never takes.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#if __GNUC__ >= 11
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
#endif
inline void copyBytes(char *to, const char *from, std::size_t n) noexcept {
    struct Block {
        unsigned char bytes[16];
    };
    if (n <= 16) { // the usual reference: tested first
        if (n >= 8) {
            std::uint64_t a, b;
            std::memcpy(&a, from, 8);
            std::memcpy(&b, from + n - 8, 8);
            std::memcpy(to, &a, 8);
            std::memcpy(to + n - 8, &b, 8);
        } else if (n >= 4) {
            std::uint32_t a, b;
            std::memcpy(&a, from, 4);
            std::memcpy(&b, from + n - 4, 4);
            std::memcpy(to, &a, 4);
            std::memcpy(to + n - 4, &b, 4);
        } else if (n > 0) {
            const char first = from[0], middle = from[n / 2], last = from[n - 1];
            to[0] = first;
            to[n / 2] = middle;
            to[n - 1] = last;
        }
    } else if (n <= 32) { // the usual kept part of a base
        Block a, b;
        std::memcpy(&a, from, 16);
        std::memcpy(&b, from + n - 16, 16);
        std::memcpy(to, &a, 16);
        std::memcpy(to + n - 16, &b, 16);
    } else {
        std::memcpy(to, from, n);
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Writes an answer at `to`: the first `kept` bytes of `base`, then `rest`.
inline void copyAnswer(char *to, const char *base, std::size_t kept, const char *rest,
                       std::size_t restLength) noexcept {
    copyBytes(to, base, kept);
    copyBytes(to + kept, rest, restLength);
}

// The planned answer in a new string of exactly its size; may throw.
inline std::string joined(const Planned &planned, std::string_view base, std::string_view url) {
    const std::size_t restLength = url.size() - planned.skipped;
    std::string text(planned.kept + restLength, '\0');
    copyAnswer(&text[0], base.data(), planned.kept, url.data() + planned.skipped, restLength);
    return text;
}

// Writes the planned answer into `out`, reusing its capacity. When an input
// views `out` itself (`apart`), the answer is built apart and then takes
// out's place.
inline Status spliceInto(std::string &out, const Planned &planned, std::string_view base,
                         std::string_view url, bool apart) noexcept {
    if (planned.status != ABSOLUTE_URL_OK) {
        out.clear();
        return static_cast<Status>(planned.status);
    }
    const char *const rest = url.data() + planned.skipped;
    const std::size_t restLength = url.size() - planned.skipped;
    const std::size_t length = planned.kept + restLength;
    const std::size_t had = out.size();
    try {
        if (apart) {
            std::string fresh = joined(planned, base, url);
            out.swap(fresh);
            return Status::ok;
        }
        if (length <= had) {
            out.erase(length);
            copyAnswer(&out[0], base.data(), planned.kept, rest, restLength);
            return Status::ok;
        }
        // C++17 cannot lengthen a string without writing the new bytes: the
        // reference's part is appended after as much of the base's as `out`
        // can hold, which is then written over it.
        if (had >= planned.kept)
            out.erase(planned.kept);
        else
            out.append(base.data() + had, planned.kept - had);
        out.append(rest, restLength);
    } catch (...) {
        out.clear();
        return Status::noMemory;
    }
    copyBytes(&out[0], base.data(), had < planned.kept ? had : planned.kept);
    return Status::ok;
}

// The planned answer in a new string of exactly its size.
inline Result spliceNew(const Planned &planned, std::string_view base, std::string_view url) {
    if (planned.status != ABSOLUTE_URL_OK)
        return Result{static_cast<Status>(planned.status), std::string()};
    try {
        return Result{Status::ok, joined(planned, base, url)};
    } catch (...) {
        return Result{Status::noMemory, std::string()};
    }
}

} // namespace detail

// Resolves `url` against `base` into `out`, replacing its contents and
// reusing its capacity: the answer on Status::ok, empty otherwise. `url` and
// `base` may view `out` itself (resolving a link in place).
inline Status resolveInto(std::string &out, std::string_view url, std::string_view base) noexcept {
    return detail::spliceInto(out, detail::plan(url, base), base, url,
                              detail::overlaps(out, url) || detail::overlaps(out, base));
}

// Resolves `url` against `base`.
inline Result resolve(std::string_view url, std::string_view base) {
    return detail::spliceNew(detail::plan(url, base), base, url);
}

// A base prepared once for many references. It owns a copy of its text, so it
// may outlive what it was made from; copies and moves answer as the original.
// A Base moved from holds the empty base: it lends only the empty directory
// (a relative reference answers itself; "/a" gives noHost, "//a" noScheme).
// Its member functions are const and may serve many threads at once.
class Base {
  public:
    explicit Base(std::string text) : text_(std::move(text)) { prepare(); }
    Base(const Base &other) : text_(other.text_) { prepare(); }
    Base(Base &&other) noexcept : text_(std::move(other.text_)) {
        prepare();
        other.becomeEmpty();
    }
    Base &operator=(const Base &other) {
        if (this != &other) {
            std::string text = other.text_; // may throw; then nothing has changed
            text_ = std::move(text);
            prepare();
        }
        return *this;
    }
    Base &operator=(Base &&other) noexcept {
        if (this != &other) {
            text_ = std::move(other.text_);
            prepare();
            other.becomeEmpty();
        }
        return *this;
    }
    ~Base() = default;

    // Resolves `url` against this base.
    Result resolve(std::string_view url) const {
        return detail::spliceNew(detail::plan(prepared_, url), text_, url);
    }

    // Resolves `url` against this base into `out`, as absolute_url::resolveInto
    // (`url` may view `out`).
    Status resolveInto(std::string &out, std::string_view url) const noexcept {
        // The base is this object's own: only the reference may view `out`.
        return detail::spliceInto(out, detail::plan(prepared_, url), text_, url,
                                  detail::overlaps(out, url));
    }

    const std::string &text() const noexcept { return text_; }

  private:
    // The prepared value points into text_, whose storage may sit inside this
    // object (a short string): prepared anew whenever text_ changes hands.
    void prepare() noexcept { absoluteURLPrepareBase(&prepared_, text_.data(), text_.size()); }
    void becomeEmpty() noexcept {
        text_.clear();
        prepare();
    }

    std::string text_;
    absoluteURLBase prepared_{};
};

} // namespace absolute_url

#endif // ABSOLUTE_URL_HPP
