// SPDX-License-Identifier: MIT
// The floor every benchmark here measures against.
#ifndef ABSOLUTE_URL_BENCH_FLOOR_CALL_H
#define ABSOLUTE_URL_BENCH_FLOOR_CALL_H

#include <cstdlib>
#include <cstring>

// The least that any routine returning a new heap string must do, and no
// more: strlen of both inputs, one malloc of the answer's size, memcpy of the
// kept part of the base (known in advance here) and of the reference with its
// NUL. The same floor as ../shared/measure's, so that the figures agree.
__attribute__((noinline)) inline char *floorCall(const char *reference, const char *base,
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

#endif // ABSOLUTE_URL_BENCH_FLOOR_CALL_H
