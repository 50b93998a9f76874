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

// Whether `text` lies, even in part, in the storage of `s` (its capacity and
// terminator): writing to `s` could then change it before it is read.
inline bool overlaps(const std::string &s, std::string_view text) noexcept {
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    const auto begin = reinterpret_cast<std::uintptr_t>(s.data());
    return !text.empty() && at <= begin + s.capacity() && begin < at + text.size();
}

// The answer's two parts, one after the other; a part may be empty, with a
// null pointer.
inline void copyParts(char *to, const char *head, std::size_t headLength, const char *tail,
                      std::size_t tailLength) noexcept {
    if (headLength > 0)
        std::memcpy(to, head, headLength);
    if (tailLength > 0)
        std::memcpy(to + headLength, tail, tailLength);
}

// Writes the planned answer (`kept` bytes of `base`, then `url` from byte
// `skipped` on) into `out`, reusing its capacity. When an input views `out`
// itself (`apart`), the answer is built apart and then takes out's place.
inline Status spliceInto(std::string &out, absoluteURLStatus status, std::string_view base,
                         std::size_t kept, std::string_view url, std::size_t skipped,
                         bool apart) noexcept {
    if (status != ABSOLUTE_URL_OK) {
        out.clear();
        return static_cast<Status>(status);
    }
    const std::size_t rest = url.size() - skipped;
    const std::size_t length = kept + rest;
    try {
        if (apart) {
            std::string fresh(length, '\0');
            copyParts(&fresh[0], base.data(), kept, url.data() + skipped, rest);
            out.swap(fresh);
            return Status::ok;
        }
        // The bytes past the old size are zeroed first: C++17 has no way to
        // lengthen a string without writing them.
        if (length <= out.size())
            out.erase(length);
        else
            out.append(length - out.size(), '\0');
    } catch (...) {
        out.clear();
        return Status::noMemory;
    }
    copyParts(&out[0], base.data(), kept, url.data() + skipped, rest);
    return Status::ok;
}

// The planned answer in a new string of exactly its size.
inline Result spliceNew(absoluteURLStatus status, std::string_view base, std::size_t kept,
                        std::string_view url, std::size_t skipped) {
    if (status != ABSOLUTE_URL_OK)
        return Result{static_cast<Status>(status), std::string()};
    const std::size_t rest = url.size() - skipped;
    try {
        std::string text(kept + rest, '\0');
        copyParts(&text[0], base.data(), kept, url.data() + skipped, rest);
        return Result{Status::ok, std::move(text)};
    } catch (...) {
        return Result{Status::noMemory, std::string()};
    }
}

} // namespace detail

// Resolves `url` against `base` into `out`, replacing its contents and
// reusing its capacity: the answer on Status::ok, empty otherwise. `url` and
// `base` may view `out` itself (resolving a link in place).
inline Status resolveInto(std::string &out, std::string_view url, std::string_view base) noexcept {
    std::size_t kept = 0;
    std::size_t skipped = 0;
    const absoluteURLStatus status =
        absoluteURLPlan(url.data(), url.size(), base.data(), base.size(), &kept, &skipped);
    return detail::spliceInto(out, status, base, kept, url, skipped,
                              detail::overlaps(out, url) || detail::overlaps(out, base));
}

// Resolves `url` against `base`.
inline Result resolve(std::string_view url, std::string_view base) {
    std::size_t kept = 0;
    std::size_t skipped = 0;
    const absoluteURLStatus status =
        absoluteURLPlan(url.data(), url.size(), base.data(), base.size(), &kept, &skipped);
    return detail::spliceNew(status, base, kept, url, skipped);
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
        std::size_t kept = 0;
        std::size_t skipped = 0;
        const absoluteURLStatus status =
            absoluteURLPlanPrepared(&prepared_, url.data(), url.size(), &kept, &skipped);
        return detail::spliceNew(status, text_, kept, url, skipped);
    }

    // Resolves `url` against this base into `out`, as absolute_url::resolveInto
    // (`url` may view `out`).
    Status resolveInto(std::string &out, std::string_view url) const noexcept {
        std::size_t kept = 0;
        std::size_t skipped = 0;
        const absoluteURLStatus status =
            absoluteURLPlanPrepared(&prepared_, url.data(), url.size(), &kept, &skipped);
        // The base is this object's own: only the reference may view `out`.
        return detail::spliceInto(out, status, text_, kept, url, skipped,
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
