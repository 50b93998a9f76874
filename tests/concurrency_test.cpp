// SPDX-License-Identifier: MIT
// Several threads resolve at once, diagnostics included; each checks its own
// answers, and every diagnostic line comes out whole.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "absolute_url.h"
#include "absolute_url.hpp"
#include "test_support.h"

namespace {

using cases::kCases;

// Puts the resolver under load from eight threads in two ways. In the first test they walk the
// shared case table from staggered rows while standard output is captured; mismatches add up in
// one atomic counter, and the captured text is then cut into diagnostic lines whose totals must
// match the table. In the second they all read the same prepared bases, and each writes only to
// its own buffer and string.
constexpr int kThreads = 8;
constexpr int kRounds = 50;

// Resolves the whole table kRounds times, starting at a row of its own so
// that threads are at different rows; counts the rows that went wrong.
void resolveTable(int first, std::atomic<int> &wrong) {
#ifndef _WIN32
    support::ScopedEncoding encoding(support::kMessageEncoding); // per thread
    // One count is enough to fail the test, which expects zero after the joins.
    if (!encoding.active()) {
        ++wrong;
        return;
    }
#endif
    constexpr int rows = static_cast<int>(sizeof kCases / sizeof kCases[0]);
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < rows; ++i) {
            // The remainder wraps the walk, so a round still visits each row once: with 10 rows, a
            // start of 21 gives rows 1 to 9, then 0.
            const auto &row = kCases[(first + i) % rows];
            char *got = absoluteURL(row.url, row.base);
            if (got == nullptr || std::strcmp(got, row.expected) != 0)
                ++wrong;
            std::free(got);
        }
    }
}

TEST(Concurrency, ThreadsResolveAtOnceAndPrintWholeLines) {
    std::atomic<int> wrong{0};
    const std::string printed = support::stdoutOf([&] {
        std::vector<std::thread> threads;
        threads.reserve(kThreads);
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back(resolveTable, t * 7, std::ref(wrong));
        // Joined inside the captured action, so that all threads have finished printing before the
        // capture ends.
        for (auto &thread : threads)
            thread.join();
    });
    EXPECT_EQ(wrong.load(), 0);

    int noScheme = 0, noHost = 0, expectedNoScheme = 0, expectedNoHost = 0;
    for (const auto &row : kCases) {
        expectedNoScheme += row.status == cases::Status::NoScheme;
        expectedNoHost += row.status == cases::Status::NoHost;
    }
    const std::string noSchemeLine = support::kNoSchemeLine;
    const std::string noHostLine = support::kNoHostLine;
    std::size_t at = 0;
    // Lines of different threads may come in any order, but each must match whole at `at`; a mixed
    // line matches neither text and ends the scan.
    while (at < printed.size()) {
        if (printed.compare(at, noSchemeLine.size(), noSchemeLine) == 0) {
            ++noScheme;
            at += noSchemeLine.size();
        } else if (printed.compare(at, noHostLine.size(), noHostLine) == 0) {
            ++noHost;
            at += noHostLine.size();
        } else {
            ADD_FAILURE() << "a broken line at byte " << at;
            break;
        }
    }
    // Each row is resolved 8 * 50 = 400 times, so 3 such rows would need 1200 lines.
    EXPECT_EQ(noScheme, expectedNoScheme * kThreads * kRounds);
    EXPECT_EQ(noHost, expectedNoHost * kThreads * kRounds);
}

// One prepared base, C and C++, serves several threads at once.
TEST(Concurrency, ThreadsShareOnePreparedBase) {
    const char *text = "http://bb/cc/xx?";
    absoluteURLBase prepared;
    absoluteURLPrepareBase(&prepared, text, std::strlen(text));
    const absolute_url::Base base{text};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // Capturing by reference is sound because the joins below come before the captured locals
        // end.
        threads.emplace_back([&] {
            std::string out;
            char buffer[64];
            for (int round = 0; round < kRounds * 10; ++round) {
                std::size_t length = 0;
                const absoluteURLStatus status = absoluteURLResolvePreparedInto(
                    &prepared, buffer, sizeof buffer, &length, "a", 1);
                if (status != ABSOLUTE_URL_OK || std::strcmp(buffer, "http://bb/cc/a") != 0)
                    ++wrong;
                if (base.resolveInto(out, "/p") != absolute_url::Status::ok || out != "http://bb/p")
                    ++wrong;
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
