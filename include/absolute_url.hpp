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

// The answers that the C buffer forms write on the stack, to be taken from
// there by a string; a longer one is measured by that call and then written
// into its string by a second.
constexpr std::size_t kStackAnswer = 256;

// `into(buffer, size, length)` is a C buffer form with its inputs bound.
// Replaces the contents of `out`, reusing its capacity: the answer on
// Status::ok, empty otherwise. When an input views `out` (`apart`), a long
// answer is built apart and then takes out's place.
template <typename Into> Status resolveInto(std::string &out, Into into, bool apart) noexcept {
    char stack[kStackAnswer];
    std::size_t length = 0;
    const absoluteURLStatus status = into(stack, sizeof stack, &length);
    try {
        if (status == ABSOLUTE_URL_OK) {
            out.clear(); // so that append copies into the storage that `out` has
            out.append(stack, length);
            return Status::ok;
        }
        if (status == ABSOLUTE_URL_TOO_SMALL) {
            std::string fresh;
            std::string &to = apart ? fresh : out;
            to.resize(length);
            static_cast<void>(into(&to[0], length + 1, nullptr));
            if (apart)
                out.swap(fresh);
            return Status::ok;
        }
    } catch (...) {
        out.clear();
        return Status::noMemory;
    }
    out.clear();
    return static_cast<Status>(status);
}

// The answer of `into`, as above, in a new string of exactly its size.
template <typename Into> Result resolveNew(Into into) {
    char stack[kStackAnswer];
    std::size_t length = 0;
    const absoluteURLStatus status = into(stack, sizeof stack, &length);
    try {
        if (status == ABSOLUTE_URL_OK)
            return Result{Status::ok, std::string(stack, length)};
        if (status == ABSOLUTE_URL_TOO_SMALL) {
            std::string text(length, '\0');
            static_cast<void>(into(&text[0], length + 1, nullptr));
            return Result{Status::ok, std::move(text)};
        }
    } catch (...) {
        return Result{Status::noMemory, std::string()};
    }
    return Result{static_cast<Status>(status), std::string()};
}

// The one-shot C buffer form over a reference and a base.
inline auto oneShot(std::string_view reference, std::string_view base) noexcept {
    return [reference, base](char *buffer, std::size_t size, std::size_t *length) noexcept {
        return absoluteURLResolveInto(buffer, size, length, reference.data(), reference.size(),
                                      base.data(), base.size());
    };
}

// The prepared C buffer form over a reference.
inline auto prepared(const absoluteURLBase &base, std::string_view reference) noexcept {
    return [&base, reference](char *buffer, std::size_t size, std::size_t *length) noexcept {
        return absoluteURLResolvePreparedInto(&base, buffer, size, length, reference.data(),
                                              reference.size());
    };
}

} // namespace detail

// Resolves `reference` against `base` into `out`, replacing its contents and
// reusing its capacity: the answer on Status::ok, empty otherwise.
// `reference` and `base` may view `out` itself (resolving a link in place).
inline Status resolveInto(std::string &out, std::string_view reference,
                          std::string_view base) noexcept {
    return detail::resolveInto(out, detail::oneShot(reference, base),
                               detail::overlaps(out, reference) || detail::overlaps(out, base));
}

// Resolves `reference` against `base`.
inline Result resolve(std::string_view reference, std::string_view base) {
    return detail::resolveNew(detail::oneShot(reference, base));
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

    // Resolves `reference` against this base.
    Result resolve(std::string_view reference) const {
        return detail::resolveNew(detail::prepared(prepared_, reference));
    }

    // Resolves `reference` against this base into `out`, as
    // absolute_url::resolveInto (`reference` may view `out`; the base is this
    // object's own).
    Status resolveInto(std::string &out, std::string_view reference) const noexcept {
        return detail::resolveInto(out, detail::prepared(prepared_, reference),
                                   detail::overlaps(out, reference));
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
