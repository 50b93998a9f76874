// SPDX-License-Identifier: MIT
// absoluteURL or the floor (strlen of both inputs, one malloc of the answer's
// size, memcpy of its bytes, free) over every (base, reference) pair of a
// file of real links, ROUNDS times, for real_links.sh to count under callgrind.
//
//   real_links_loop absoluteURL|floor PAIRS ROUNDS
//
// PAIRS: one "base TAB reference" line each (doc_links.py writes them).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "absolute_url.h"

namespace {

// The floor of one call, as the project's speed goals measure it: `keep`
// bytes of the base (known in advance) and the reference with its NUL.
__attribute__((noinline)) char *floorCall(const char *reference, const char *base,
                                          std::size_t keep) {
    const std::size_t referenceLength = std::strlen(reference);
    const std::size_t baseLength = std::strlen(base);
    if (keep > baseLength)
        keep = baseLength;
    char *answer = static_cast<char *>(std::malloc(keep + referenceLength + 1));
    std::memcpy(answer, base, keep);
    std::memcpy(answer + keep, reference, referenceLength + 1);
    return answer;
}

struct Pair {
    const char *base;
    const char *reference;
    std::size_t keep; // the bytes of the base that the answer keeps
};

} // namespace

int main(int argc, char **argv) {
    if (argc != 4 ||
        (std::strcmp(argv[1], "absoluteURL") != 0 && std::strcmp(argv[1], "floor") != 0)) {
        std::fputs("usage: real_links_loop absoluteURL|floor PAIRS ROUNDS\n", stderr);
        return 2;
    }
    const bool floor = std::strcmp(argv[1], "floor") == 0;
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::perror(argv[2]);
        return 1;
    }
    // The whole file, each tab and line end made a NUL, so that every base
    // and reference is a C string in place.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Pair> pairs;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t tab = text.find('\t', at);
        const std::size_t end = text.find('\n', at);
        if (tab == std::string::npos || end == std::string::npos || tab > end) {
            std::fprintf(stderr, "%s: not a \"base TAB reference\" line at byte %zu\n", argv[2],
                         at);
            return 1;
        }
        text[tab] = '\0';
        text[end] = '\0';
        pairs.push_back({&text[at], &text[tab + 1], 0});
        at = end + 1;
    }
    for (Pair &pair : pairs) {
        char *answer = absoluteURL(pair.reference, pair.base);
        pair.keep = std::strlen(answer) - std::strlen(pair.reference);
        std::free(answer);
    }
    const long rounds = std::atol(argv[3]);
    volatile unsigned sink = 0;
    for (long round = 0; round < rounds; ++round)
        for (const Pair &pair : pairs) {
            char *answer = floor ? floorCall(pair.reference, pair.base, pair.keep)
                                 : absoluteURL(pair.reference, pair.base);
            sink = sink + static_cast<unsigned char>(answer[0]);
            std::free(answer);
        }
    std::printf("%zu\n", pairs.size());
    return 0;
}
