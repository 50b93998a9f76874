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

// Writes an answer into `out` through `into(buffer, size, length)`, a C
// buffer form; reuses out's capacity, and sizes it once when that is short.
template <typename Into> Status intoString(std::string &out, Into into) noexcept {
    std::size_t length = 0;
    // Use the whole capacity without a request (the NUL goes at size()).
    out.resize(out.capacity());
    absoluteURLStatus status = into(&out[0], out.size() + 1, &length);
    if (status == ABSOLUTE_URL_TOO_SMALL) {
        try {
            out.clear(); // nothing to keep of the first attempt
            out.resize(length);
        } catch (...) {
            out.clear();
            return Status::noMemory;
        }
        status = into(&out[0], out.size() + 1, &length);
    }
    if (status != ABSOLUTE_URL_OK) {
        out.clear();
        return static_cast<Status>(status);
    }
    out.resize(length);
    return Status::ok;
}

} // namespace detail

// Resolves `url` against `base` into `out`, replacing its contents and
// reusing its capacity: the answer on Status::ok, empty otherwise.
inline Status resolveInto(std::string &out, std::string_view url, std::string_view base) noexcept {
    return detail::intoString(out, [&](char *buffer, std::size_t size, std::size_t *length) {
        return absoluteURLResolveInto(buffer, size, length, url.data(), url.size(), base.data(),
                                      base.size());
    });
}

// Resolves `url` against `base`.
inline Result resolve(std::string_view url, std::string_view base) {
    std::string text;
    const Status status = resolveInto(text, url, base);
    return Result{status, std::move(text)};
}

// A base prepared once for many references. It owns a copy of its text, so it
// may outlive what it was made from; copies and moves answer as the original.
// Its member functions are const and may serve many threads at once.
class Base {
  public:
    explicit Base(std::string text) : text_(std::move(text)) { prepare(); }
    Base(const Base &other) : text_(other.text_) { prepare(); }
    Base(Base &&other) noexcept : text_(std::move(other.text_)) {
        prepare();
        other.prepare(); // whatever the moved-from text is now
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
            other.prepare();
        }
        return *this;
    }
    ~Base() = default;

    // Resolves `url` against this base.
    Result resolve(std::string_view url) const {
        std::string text;
        const Status status = resolveInto(text, url);
        return Result{status, std::move(text)};
    }

    // Resolves `url` against this base into `out`, as absolute_url::resolveInto.
    Status resolveInto(std::string &out, std::string_view url) const noexcept {
        return detail::intoString(out, [&](char *buffer, std::size_t size, std::size_t *length) {
            return absoluteURLResolvePreparedInto(&prepared_, buffer, size, length, url.data(),
                                                  url.size());
        });
    }

    const std::string &text() const noexcept { return text_; }

  private:
    // The prepared value points into text_, whose storage may sit inside this
    // object (a short string): prepared anew whenever text_ changes hands.
    void prepare() noexcept { absoluteURLPrepareBase(&prepared_, text_.data(), text_.size()); }

    std::string text_;
    absoluteURLBase prepared_{};
};

} // namespace absolute_url

#endif // ABSOLUTE_URL_HPP
