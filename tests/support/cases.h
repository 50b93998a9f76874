// SPDX-License-Identifier: MIT
// The resolution table shared by the tests: every reference, base and answer
// that the tests rely on, with the way each answer comes about.
#ifndef ABSOLUTE_URL_TESTS_CASES_H
#define ABSOLUTE_URL_TESTS_CASES_H

#include <ostream>

namespace cases {

// One name for each status a row can end in: ABSOLUTE_URL_OK, _NO_SCHEME,
// _NO_HOST.
enum class Status {
    Ok,       // nothing printed: the answer is made in one request
    NoScheme, // the no-scheme line, then a copy of the reference
    NoHost,   // the no-host line, then a copy of the reference
};

// The reference names its own scheme, so nothing of the base is kept and the
// answer is a copy of it; any other Ok row joins a kept prefix to it.
constexpr bool kOwnScheme = true;

struct Case {
    const char *url;
    const char *base;
    const char *expected;
    Status status;
    bool ownScheme = false;
};

inline std::ostream &operator<<(std::ostream &out, const Case &c) {
    return out << "url=\"" << c.url << "\" base=\"" << c.base << "\" expected=\"" << c.expected
               << "\"";
}

constexpr Case kCases[] = {
    // The self-test's rows, in its order.
    {"", "", "", Status::Ok},
    {"a", "", "a", Status::Ok},
    {"", "a", "", Status::Ok},
    {"a", "b", "a", Status::Ok},
    {"a", "?", "a", Status::Ok},
    {"a", "/", "/a", Status::Ok},
    {"a", "/xx?", "/a", Status::Ok},
    {"a", "bb/cc/xx?", "bb/cc/a", Status::Ok},
    {"a", "/bb/cc/xx?", "/bb/cc/a", Status::Ok},
    {"a", "//bb/cc/xx?", "//bb/cc/a", Status::Ok},
    {"a", "http://bb/xx?", "http://bb/a", Status::Ok},
    {"a", "http://bb/cc/xx?", "http://bb/cc/a", Status::Ok},
    {"/a", "/xx/xx", "/a", Status::NoHost},
    {"/a", "//bb/xx", "//bb/a", Status::Ok},
    {"/a", "http://bb/xx/xx", "http://bb/a", Status::Ok},
    {"//a", "xx", "//a", Status::NoScheme},
    {"//a", "/xx", "//a", Status::NoScheme},
    {"//a", "//xx/xx/xx", "//a", Status::NoScheme},
    {"//a", "http://bb/xx/xx", "http://a", Status::Ok},
    {"//aaa/aaa/aaa", "http://bb/xx/xx", "http://aaa/aaa/aaa", Status::Ok},
    {"http://aaa/aaa/aaa", "xx://xx/xx/xx", "http://aaa/aaa/aaa", Status::Ok, kOwnScheme},

    // Scheme-qualified only when letters alone stand before the first "://".
    {"HTTP://X", "", "HTTP://X", Status::Ok, kOwnScheme},
    {"h2://x/y", "/d/f", "/d/h2://x/y", Status::Ok},
    {"\xE9://x", "/d/f", "/d/\xE9://x", Status::Ok},
    {"a+b://x", "/d/f", "/d/a+b://x", Status::Ok},
    {"mailto:x", "http://h/d/f", "http://h/d/mailto:x", Status::Ok},
    {"a:/x", "/d/f", "/d/a:/x", Status::Ok},
    {"ab/c://x", "/d/", "/d/ab/c://x", Status::Ok},
    {"a://b://c", "", "a://b://c", Status::Ok, kOwnScheme},
    {"a:", "/d/f", "/d/a:", Status::Ok},
    {"a:/", "/d/f", "/d/a:/", Status::Ok},
    // The bytes around the letter ranges, and their ends, in a reference.
    {"@://x", "/d/f", "/d/@://x", Status::Ok},
    {"[://x", "/d/f", "/d/[://x", Status::Ok},
    {"`://x", "/d/f", "/d/`://x", Status::Ok},
    {"{://x", "/d/f", "/d/{://x", Status::Ok},
    {"AZaz://x", "/d/f", "AZaz://x", Status::Ok, kOwnScheme},
    {"Z://x", "", "Z://x", Status::Ok, kOwnScheme},
    {"z://x", "", "z://x", Status::Ok, kOwnScheme},

    // Leading colons are dropped from the join, never from a copy.
    {":http://x", "http://h/d/f", "http://h/d/http://x", Status::Ok},
    {"::a://b", "/d/f", "/d/a://b", Status::Ok},
    {"://x/y", "http://bb/", "http://x/y", Status::Ok},
    {":a", "/d/f", "/d/a", Status::Ok},
    {"::a", "/d/f", "/d/a", Status::Ok},
    {":", "/d/f", "/d/", Status::Ok},
    {"://x", "xx", "://x", Status::NoScheme},
    {":/a", "/d/f", ":/a", Status::NoHost},

    // Network-path references keep the base through its first ':'.
    {"//a", ":x", "://a", Status::Ok},
    {"//a", "mailto:x", "mailto://a", Status::Ok},
    {"//a", "//h:80/x", "//a", Status::NoScheme},
    {"//a", "", "//a", Status::NoScheme},
    {"//a", "h1://x", "//a", Status::NoScheme},
    {"///a", "http://h/", "http:///a", Status::Ok},
    // The bytes around the letter ranges, and their ends, in a base's scheme.
    {"//a", "@:x", "//a", Status::NoScheme},
    {"//a", "[:x", "//a", Status::NoScheme},
    {"//a", "`:x", "//a", Status::NoScheme},
    {"//a", "{:x", "//a", Status::NoScheme},
    {"//a", "AZaz:x", "AZaz://a", Status::Ok},
    {"//a", "Z:x", "Z://a", Status::Ok},
    {"//a", "z:x", "z://a", Status::Ok},
    {"/a", "@://h/x", "/a", Status::NoHost},
    {"/a", "{://h/x", "/a", Status::NoHost},
    {"/a", "Zz://h/x", "Zz://h/a", Status::Ok},

    // Absolute-path references keep the base through its host.
    {"/a", "://h/x", "://h/a", Status::Ok},
    {"/a", "http://h", "http://h/a", Status::Ok},
    {"/a", "http://", "http:///a", Status::Ok},
    {"/a", "http://h?q", "http://h?q/a", Status::Ok},
    {"/a", "http://h:80#f/x", "http://h:80#f/a", Status::Ok},
    {"/a", "//h", "//h/a", Status::Ok},
    {"/a", "x//h/y", "/a", Status::NoHost},
    {"/a", "h1://x/y", "/a", Status::NoHost},
    {"/a", "\xE9://h/x", "/a", Status::NoHost},
    {"/a", "", "/a", Status::NoHost},
    {"/a", "mailto:x", "/a", Status::NoHost},
    // One slash after the scheme is no host.
    {"/a", "x:/h/y", "/a", Status::NoHost},
    {"/a", "x:/", "/a", Status::NoHost},

    // Relative-path references keep the directory before the query.
    {"", "http://bb/cc", "http://bb/", Status::Ok},
    {"a", "http://bb", "http://a", Status::Ok},
    {"a", "http://h?q", "http://a", Status::Ok},
    {"a", "http://h/d/f?x=/y", "http://h/d/a", Status::Ok},
    {"a", "x?y/z", "a", Status::Ok},
    {"a", "/x?y", "/a", Status::Ok},
    {"a", "?/x", "a", Status::Ok},
    {"a", "/?/x", "/a", Status::Ok},
    {"a", "http://h/d#x/y", "http://h/d#x/a", Status::Ok},
    {"a", "http://h/d/f?\?/x", "http://h/d/a", Status::Ok},
    // Only the first '?' of the base counts.
    {"a", "/d/e?f/g?h/i", "/d/a", Status::Ok},
    {"a", "/d?/e?/f", "/a", Status::Ok},
    {"a", "d?/e/f?/g", "a", Status::Ok},

    // Every other byte is copied as it stands: no normalisation.
    {"../a", "http://h/d/f", "http://h/d/../a", Status::Ok},
    {"./a%20b", "http://h/d/f", "http://h/d/./a%20b", Status::Ok},
    {"a?b", "http://h/d/f", "http://h/d/a?b", Status::Ok},
    {"#f", "http://h/d/f", "http://h/d/#f", Status::Ok},
    {"?q=2", "http://h/d/f?x", "http://h/d/?q=2", Status::Ok},
    {"a\\b c", "C:\\d\\f", "a\\b c", Status::Ok},
    {"\xE9\xFF", "/d\x80/f", "/d\x80/\xE9\xFF", Status::Ok},
};

} // namespace cases

#endif // ABSOLUTE_URL_TESTS_CASES_H
