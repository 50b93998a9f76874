// SPDX-License-Identifier: MIT
// Counts the heap requests made between start() and stop() by the code linked
// into the benchmark itself (the library, built static): the binary is linked
// with --wrap=malloc. Peers in shared libraries are not seen.
#ifndef ABSOLUTE_URL_BENCH_ALLOCATION_COUNT_H
#define ABSOLUTE_URL_BENCH_ALLOCATION_COUNT_H

#include <cstddef>

namespace allocation_count {

struct Counts {
    std::size_t requests = 0;
    std::size_t bytes = 0;
    Counts &operator+=(const Counts &other) {
        requests += other.requests;
        bytes += other.bytes;
        return *this;
    }
};

void start();
Counts stop();

} // namespace allocation_count

#endif // ABSOLUTE_URL_BENCH_ALLOCATION_COUNT_H
