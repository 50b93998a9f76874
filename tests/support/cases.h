// SPDX-License-Identifier: MIT
// The resolution table shared by the tests: every reference, base and answer
// that the tests rely on, with the way each answer comes about. The rows come
// from tests/cases.json through the TSV that every face's tests read
// (BUILD/tests/cases.tsv); the build writes them out as cases_table.inc.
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
#include "cases_table.inc"
};

} // namespace cases

#endif // ABSOLUTE_URL_TESTS_CASES_H
