// The resolution table shared by the tests: every reference, base and answer
// that the tests rely on, with the way each answer comes about.
#ifndef ABSOLUTE_URL_TESTS_CASES_H
#define ABSOLUTE_URL_TESTS_CASES_H

#include <ostream>

namespace cases {

enum class Outcome {
    Join,     // kept prefix + reference: one request for the joined result
    Copy,     // scheme-qualified: one request for the copy, nothing printed
    NoScheme, // the no-scheme line, then a copy of the reference
    NoHost,   // the no-host line, then a copy of the reference
};

struct Case {
    const char *url;
    const char *base;
    const char *expected;
    Outcome outcome;
};

inline std::ostream &operator<<(std::ostream &out, const Case &c) {
    return out << "url=\"" << c.url << "\" base=\"" << c.base << "\" expected=\"" << c.expected
               << "\"";
}

constexpr Case kCases[] = {
    // The self-test's rows, in its order.
    {"", "", "", Outcome::Join},
    {"a", "", "a", Outcome::Join},
    {"", "a", "", Outcome::Join},
    {"a", "b", "a", Outcome::Join},
    {"a", "?", "a", Outcome::Join},
    {"a", "/", "/a", Outcome::Join},
    {"a", "/xx?", "/a", Outcome::Join},
    {"a", "bb/cc/xx?", "bb/cc/a", Outcome::Join},
    {"a", "/bb/cc/xx?", "/bb/cc/a", Outcome::Join},
    {"a", "//bb/cc/xx?", "//bb/cc/a", Outcome::Join},
    {"a", "http://bb/xx?", "http://bb/a", Outcome::Join},
    {"a", "http://bb/cc/xx?", "http://bb/cc/a", Outcome::Join},
    {"/a", "/xx/xx", "/a", Outcome::NoHost},
    {"/a", "//bb/xx", "//bb/a", Outcome::Join},
    {"/a", "http://bb/xx/xx", "http://bb/a", Outcome::Join},
    {"//a", "xx", "//a", Outcome::NoScheme},
    {"//a", "/xx", "//a", Outcome::NoScheme},
    {"//a", "//xx/xx/xx", "//a", Outcome::NoScheme},
    {"//a", "http://bb/xx/xx", "http://a", Outcome::Join},
    {"//aaa/aaa/aaa", "http://bb/xx/xx", "http://aaa/aaa/aaa", Outcome::Join},
    {"http://aaa/aaa/aaa", "xx://xx/xx/xx", "http://aaa/aaa/aaa", Outcome::Copy},

    // Scheme-qualified only when letters alone stand before the first "://".
    {"HTTP://X", "", "HTTP://X", Outcome::Copy},
    {"h2://x/y", "/d/f", "/d/h2://x/y", Outcome::Join},
    {"\xE9://x", "/d/f", "/d/\xE9://x", Outcome::Join},
    {"a+b://x", "/d/f", "/d/a+b://x", Outcome::Join},
    {"mailto:x", "http://h/d/f", "http://h/d/mailto:x", Outcome::Join},
    {"a:/x", "/d/f", "/d/a:/x", Outcome::Join},
    {"ab/c://x", "/d/", "/d/ab/c://x", Outcome::Join},
    {"a://b://c", "", "a://b://c", Outcome::Copy},
    {"a:", "/d/f", "/d/a:", Outcome::Join},
    {"a:/", "/d/f", "/d/a:/", Outcome::Join},
    // The bytes around the letter ranges, and their ends, in a reference.
    {"@://x", "/d/f", "/d/@://x", Outcome::Join},
    {"[://x", "/d/f", "/d/[://x", Outcome::Join},
    {"`://x", "/d/f", "/d/`://x", Outcome::Join},
    {"{://x", "/d/f", "/d/{://x", Outcome::Join},
    {"AZaz://x", "/d/f", "AZaz://x", Outcome::Copy},
    {"Z://x", "", "Z://x", Outcome::Copy},
    {"z://x", "", "z://x", Outcome::Copy},

    // Leading colons are dropped from the join, never from a copy.
    {":http://x", "http://h/d/f", "http://h/d/http://x", Outcome::Join},
    {"::a://b", "/d/f", "/d/a://b", Outcome::Join},
    {"://x/y", "http://bb/", "http://x/y", Outcome::Join},
    {":a", "/d/f", "/d/a", Outcome::Join},
    {"::a", "/d/f", "/d/a", Outcome::Join},
    {":", "/d/f", "/d/", Outcome::Join},
    {"://x", "xx", "://x", Outcome::NoScheme},
    {":/a", "/d/f", ":/a", Outcome::NoHost},

    // Network-path references keep the base through its first ':'.
    {"//a", ":x", "://a", Outcome::Join},
    {"//a", "mailto:x", "mailto://a", Outcome::Join},
    {"//a", "//h:80/x", "//a", Outcome::NoScheme},
    {"//a", "", "//a", Outcome::NoScheme},
    {"//a", "h1://x", "//a", Outcome::NoScheme},
    {"///a", "http://h/", "http:///a", Outcome::Join},
    // The bytes around the letter ranges, and their ends, in a base's scheme.
    {"//a", "@:x", "//a", Outcome::NoScheme},
    {"//a", "[:x", "//a", Outcome::NoScheme},
    {"//a", "`:x", "//a", Outcome::NoScheme},
    {"//a", "{:x", "//a", Outcome::NoScheme},
    {"//a", "AZaz:x", "AZaz://a", Outcome::Join},
    {"//a", "Z:x", "Z://a", Outcome::Join},
    {"//a", "z:x", "z://a", Outcome::Join},
    {"/a", "@://h/x", "/a", Outcome::NoHost},
    {"/a", "{://h/x", "/a", Outcome::NoHost},
    {"/a", "Zz://h/x", "Zz://h/a", Outcome::Join},

    // Absolute-path references keep the base through its host.
    {"/a", "://h/x", "://h/a", Outcome::Join},
    {"/a", "http://h", "http://h/a", Outcome::Join},
    {"/a", "http://", "http:///a", Outcome::Join},
    {"/a", "http://h?q", "http://h?q/a", Outcome::Join},
    {"/a", "http://h:80#f/x", "http://h:80#f/a", Outcome::Join},
    {"/a", "//h", "//h/a", Outcome::Join},
    {"/a", "x//h/y", "/a", Outcome::NoHost},
    {"/a", "h1://x/y", "/a", Outcome::NoHost},
    {"/a", "\xE9://h/x", "/a", Outcome::NoHost},
    {"/a", "", "/a", Outcome::NoHost},
    {"/a", "mailto:x", "/a", Outcome::NoHost},
    // One slash after the scheme is no host.
    {"/a", "x:/h/y", "/a", Outcome::NoHost},
    {"/a", "x:/", "/a", Outcome::NoHost},

    // Relative-path references keep the directory before the query.
    {"", "http://bb/cc", "http://bb/", Outcome::Join},
    {"a", "http://bb", "http://a", Outcome::Join},
    {"a", "http://h?q", "http://a", Outcome::Join},
    {"a", "http://h/d/f?x=/y", "http://h/d/a", Outcome::Join},
    {"a", "x?y/z", "a", Outcome::Join},
    {"a", "/x?y", "/a", Outcome::Join},
    {"a", "?/x", "a", Outcome::Join},
    {"a", "/?/x", "/a", Outcome::Join},
    {"a", "http://h/d#x/y", "http://h/d#x/a", Outcome::Join},
    {"a", "http://h/d/f?\?/x", "http://h/d/a", Outcome::Join},
    // Only the first '?' of the base counts.
    {"a", "/d/e?f/g?h/i", "/d/a", Outcome::Join},
    {"a", "/d?/e?/f", "/a", Outcome::Join},
    {"a", "d?/e/f?/g", "a", Outcome::Join},

    // Every other byte is copied as it stands: no normalisation.
    {"../a", "http://h/d/f", "http://h/d/../a", Outcome::Join},
    {"./a%20b", "http://h/d/f", "http://h/d/./a%20b", Outcome::Join},
    {"a?b", "http://h/d/f", "http://h/d/a?b", Outcome::Join},
    {"#f", "http://h/d/f", "http://h/d/#f", Outcome::Join},
    {"?q=2", "http://h/d/f?x", "http://h/d/?q=2", Outcome::Join},
    {"a\\b c", "C:\\d\\f", "a\\b c", Outcome::Join},
    {"\xE9\xFF", "/d\x80/f", "/d\x80/\xE9\xFF", Outcome::Join},
};

} // namespace cases

#endif // ABSOLUTE_URL_TESTS_CASES_H
