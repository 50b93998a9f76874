// SPDX-License-Identifier: MIT
// Self-test of absoluteURL: 21 fixed checks in row order. Exits 0 when all
// pass; the first failing check ends the run with an assertion report.

// The checks are the program's whole work, so they stay in force in every
// build type.
#undef NDEBUG
#include <cassert>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "absolute_url.h"

// Compares a result with the expected text and releases it; a null result
// fails the check. Standard output is flushed first, so that the diagnostic
// lines of earlier checks reach a file or pipe before any assertion report.
static bool sameText(char *result, const char *expected) {
    std::fflush(stdout);
    const bool same = result != nullptr && std::strcmp(result, expected) == 0;
    std::free(result);
    return same;
}

int main() {
    // Diagnostics are written in the environment's encoding.
    std::setlocale(LC_ALL, "");

    // Empty arguments.
    assert(sameText(absoluteURL("", ""), ""));
    assert(sameText(absoluteURL("a", ""), "a"));
    assert(sameText(absoluteURL("", "a"), ""));
    // Relative-path references.
    assert(sameText(absoluteURL("a", "b"), "a"));
    assert(sameText(absoluteURL("a", "?"), "a"));
    assert(sameText(absoluteURL("a", "/"), "/a"));
    assert(sameText(absoluteURL("a", "/xx?"), "/a"));
    assert(sameText(absoluteURL("a", "bb/cc/xx?"), "bb/cc/a"));
    assert(sameText(absoluteURL("a", "/bb/cc/xx?"), "/bb/cc/a"));
    assert(sameText(absoluteURL("a", "//bb/cc/xx?"), "//bb/cc/a"));
    assert(sameText(absoluteURL("a", "http://bb/xx?"), "http://bb/a"));
    assert(sameText(absoluteURL("a", "http://bb/cc/xx?"), "http://bb/cc/a"));
    // Absolute-path references.
    assert(sameText(absoluteURL("/a", "/xx/xx"), "/a"));
    assert(sameText(absoluteURL("/a", "//bb/xx"), "//bb/a"));
    assert(sameText(absoluteURL("/a", "http://bb/xx/xx"), "http://bb/a"));
    // Network-path references.
    assert(sameText(absoluteURL("//a", "xx"), "//a"));
    assert(sameText(absoluteURL("//a", "/xx"), "//a"));
    assert(sameText(absoluteURL("//a", "//xx/xx/xx"), "//a"));
    assert(sameText(absoluteURL("//a", "http://bb/xx/xx"), "http://a"));
    assert(sameText(absoluteURL("//aaa/aaa/aaa", "http://bb/xx/xx"), "http://aaa/aaa/aaa"));
    // A scheme-qualified reference.
    assert(sameText(absoluteURL("http://aaa/aaa/aaa", "xx://xx/xx/xx"), "http://aaa/aaa/aaa"));
    return 0;
}
