// SPDX-License-Identifier: MIT
#include "allocation_count.h"

// While start() has counting switched on, each malloc redirected here by the linker adds its size
// to one shared tally, which stop() returns; the request itself always goes to __real_malloc.
extern "C" void *__real_malloc(std::size_t size); // NOLINT(bugprone-reserved-identifier)

namespace {
bool counting = false;
allocation_count::Counts counts;
} // namespace

extern "C" void *__wrap_malloc(std::size_t size) { // NOLINT(bugprone-reserved-identifier)
    if (counting) {
        ++counts.requests;
        counts.bytes += size;
    }
    return __real_malloc(size);
}

namespace allocation_count {

void start() {
    counts = Counts{};
    counting = true;
}

Counts stop() {
    counting = false;
    return counts;
}

} // namespace allocation_count
