// SPDX-License-Identifier: MIT
// Allocation failures, injected from outside the resolver: this binary is
// linked with --wrap=malloc, so every request the resolver makes comes here
// first and can be refused.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "absolute_url.h"
#include "absolute_url.hpp"
#include "test_support.h"

// The linker's names for the wrapped and the real allocator.
extern "C" void *__real_malloc(std::size_t size); // NOLINT(bugprone-reserved-identifier)

namespace {

struct Request {
    std::size_t size;
    void *block; // null when refused
};

// The requests seen while armed; refuses those whose bit is set in refuse.
struct Probe {
    bool armed = false;
    unsigned refuse = 0;
    std::size_t count = 0;
    Request requests[8] = {};
};
Probe probe;

// One request, seen and perhaps refused while armed.
void *request(std::size_t size) {
    if (!probe.armed)
        return __real_malloc(size);
    const std::size_t index = probe.count++;
    const bool refused = index < 32 && ((probe.refuse >> index) & 1u) != 0;
    void *block = refused ? nullptr : __real_malloc(size);
    if (index < sizeof probe.requests / sizeof probe.requests[0])
        probe.requests[index] = {size, block};
    return block;
}

} // namespace

extern "C" void *__wrap_malloc(std::size_t size) { // NOLINT(bugprone-reserved-identifier)
    return request(size);
}

// The C++ faces get their storage from operator new, which this binary
// replaces so that a test can refuse it; not under the thread sanitizer,
// whose runtime defines operator new itself.
#if defined(__SANITIZE_THREAD__)
#define ABSOLUTE_URL_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ABSOLUTE_URL_TSAN 1
#endif
#endif
#ifndef ABSOLUTE_URL_TSAN
#define ABSOLUTE_URL_REPLACE_NEW 1
namespace {
bool refuseNew = false;
} // namespace

// Kept out of line: inlined, g++ would see a malloc'd block given to delete.
__attribute__((noinline)) void *operator new(std::size_t size) {
    void *block = refuseNew ? nullptr : std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}
__attribute__((noinline)) void operator delete(void *block) noexcept { std::free(block); }
__attribute__((noinline)) void operator delete(void *block, std::size_t /*size*/) noexcept {
    std::free(block);
}
#endif

#ifdef _WIN32
// The resolver's copies are made with _strdup, which it calls through the
// import pointer of the C runtime; a wrap does not reach that call, but a
// definition of the pointer here takes its place at link time. (32-bit
// symbols carry one more leading underscore.)
namespace {
char *probeStrdup(const char *text) {
    const std::size_t size = std::strlen(text) + 1;
    char *copy = static_cast<char *>(request(size));
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
}
} // namespace
#ifdef _WIN64
#define STRDUP_IMPORT "__imp__strdup"
#else
#define STRDUP_IMPORT "__imp___strdup"
#endif
extern "C" {
char *(*strdupImport)(const char *)__asm__(STRDUP_IMPORT) = probeStrdup;
}
#endif

namespace {

using cases::Case;
using cases::kCases;
using cases::Status;

// The requests that `action` makes while the probe is armed.
template <typename Action> std::vector<Request> requestsOf(unsigned refuse, Action action) {
    probe = Probe{};
    probe.refuse = refuse;
    probe.armed = true;
    action();
    probe.armed = false;
    return {probe.requests, probe.requests + std::min<std::size_t>(probe.count, 8)};
}

struct Resolution {
    char *result;
    std::string printed;
    std::vector<Request> requests;
};

// Resolves a row with the requests in `refuse` (bit 0: the first) refused,
// and checks that nothing the resolver obtained is lost: the result is the
// only block it may keep.
Resolution resolve(const Case &row, unsigned refuse) {
    const auto url = support::exactCopy(row.url);
    const auto base = support::exactCopy(row.base);
    Resolution run{};
    run.printed = support::stdoutOf([&] {
        run.requests = requestsOf(refuse, [&] { run.result = absoluteURL(url.get(), base.get()); });
    });
    EXPECT_LE(probe.count, 8u);
    for (const auto &request : run.requests) {
        if (request.block != nullptr) {
            EXPECT_EQ(request.block, run.result) << "a block that is not the result leaks";
        }
    }
    return run;
}

std::size_t sizeOf(const char *text) { return std::strlen(text) + 1; }

// The allocation line, "L<source line>:malloc(<size>)エラー"; returns the
// source line, or 0 when the text is not such a line for `size`.
unsigned allocationLineFor(const std::string &printed, std::size_t size) {
    const std::string tail =
        ":malloc(" + std::to_string(size) + ")" + support::kErrorText + support::kNewline;
    if (printed.size() < 2 + tail.size() || printed[0] != 'L' ||
        printed.compare(printed.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const std::string digits = printed.substr(1, printed.size() - 1 - tail.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<unsigned>(std::stoul(digits));
}

bool isJoin(const Case &row) { return row.status == Status::Ok && !row.ownScheme; }

class AllocationFailure : public testing::Test {
  protected:
    support::ScopedEncoding encoding_{support::kMessageEncoding};
    void SetUp() override { ASSERT_TRUE(encoding_.active()); }
};

TEST_F(AllocationFailure, EveryAnswerIsOneRequestOfExactlyItsSize) {
    for (const auto &row : kCases) {
        SCOPED_TRACE(row);
        const Resolution run = resolve(row, 0);
        ASSERT_EQ(run.requests.size(), 1u);
        EXPECT_EQ(run.requests[0].size, sizeOf(row.expected));
        ASSERT_NE(run.result, nullptr);
        EXPECT_STREQ(run.result, row.expected);
        std::free(run.result);
    }
}

TEST_F(AllocationFailure, FailedJoinPrintsItsRequestAndAnswersACopyOfTheReference) {
    unsigned sourceLine = 0;
    for (const auto &row : kCases) {
        if (!isJoin(row))
            continue;
        SCOPED_TRACE(row);
        const Resolution run = resolve(row, 1u);
        const unsigned line = allocationLineFor(run.printed, sizeOf(row.expected));
        EXPECT_NE(line, 0u) << "printed: " << run.printed;
        if (sourceLine == 0)
            sourceLine = line;
        EXPECT_EQ(line, sourceLine) << "one statement reports every failed join";
        // The copy keeps the reference whole, leading colons included.
        ASSERT_EQ(run.requests.size(), 2u);
        EXPECT_EQ(run.requests[1].size, sizeOf(row.url));
        ASSERT_NE(run.result, nullptr);
        EXPECT_STREQ(run.result, row.url);
        std::free(run.result);
    }
}

// The number in the allocation line is the source line of the statement
// that reports it, as found in the resolver's source by the build.
TEST_F(AllocationFailure, AllocationLineNamesTheReportingStatement) {
    const Resolution run = resolve({"a", "/d/f", "/d/a", Status::Ok}, 1u);
    EXPECT_EQ(allocationLineFor(run.printed, 5), unsigned{ABSOLUTE_URL_ALLOCATION_LINE})
        << run.printed;
    std::free(run.result);
}

TEST_F(AllocationFailure, FailedJoinReportsTheSizeWithoutLeadingColons) {
    const struct {
        Case row;
        std::size_t requested;
    } examples[] = {
        {{"::a", "/d/f", "/d/a", Status::Ok}, 5},
        {{"a", "http://bb/cc/xx?", "http://bb/cc/a", Status::Ok}, 15},
    };
    for (const auto &example : examples) {
        SCOPED_TRACE(example.row);
        const Resolution run = resolve(example.row, 1u);
        EXPECT_NE(allocationLineFor(run.printed, example.requested), 0u) << run.printed;
        ASSERT_NE(run.result, nullptr);
        EXPECT_STREQ(run.result, example.row.url);
        std::free(run.result);
    }
}

TEST_F(AllocationFailure, FailedJoinAndFailedCopyGiveNullAfterOneLine) {
    for (const auto &row : kCases) {
        if (!isJoin(row))
            continue;
        SCOPED_TRACE(row);
        const Resolution run = resolve(row, 3u);
        EXPECT_EQ(run.result, nullptr);
        EXPECT_NE(allocationLineFor(run.printed, sizeOf(row.expected)), 0u) << run.printed;
        EXPECT_EQ(run.requests.size(), 2u);
    }
}

TEST_F(AllocationFailure, FailedCopyGivesNullAndPrintsNothingBeyondTheBasesLine) {
    for (const auto &row : kCases) {
        if (isJoin(row))
            continue;
        SCOPED_TRACE(row);
        const Resolution run = resolve(row, 1u);
        EXPECT_EQ(run.result, nullptr);
        EXPECT_EQ(run.printed, support::expectedOutput(row.status));
        ASSERT_EQ(run.requests.size(), 1u);
        EXPECT_EQ(run.requests[0].size, sizeOf(row.url));
    }
}

// The allocating status forms, one-shot and against a prepared base.
template <typename Form> void expectOneExactRequestOrNone(Form resolveWith) {
    for (const auto &row : kCases) {
        SCOPED_TRACE(row);
        const auto url = support::exactBytes(row.url);
        const auto base = support::exactBytes(row.base);
        const std::size_t urlLength = std::strlen(row.url);
        const std::size_t baseLength = std::strlen(row.base);
        const bool answered = row.status == Status::Ok;

        char *result = nullptr;
        absoluteURLStatus status = ABSOLUTE_URL_OK;
        std::vector<Request> requests = requestsOf(0, [&] {
            status = resolveWith(url.get(), urlLength, base.get(), baseLength, &result);
        });
        ASSERT_EQ(requests.size(), answered ? 1u : 0u);
        if (answered) {
            EXPECT_EQ(status, ABSOLUTE_URL_OK);
            EXPECT_EQ(requests[0].size, sizeOf(row.expected));
            EXPECT_EQ(requests[0].block, result);
        }
        std::free(result);

        // Refused: no memory, no result, and nothing obtained is kept.
        result = nullptr;
        requests = requestsOf(1u, [&] {
            status = resolveWith(url.get(), urlLength, base.get(), baseLength, &result);
        });
        EXPECT_EQ(result, nullptr);
        if (answered) {
            EXPECT_EQ(status, ABSOLUTE_URL_NO_MEMORY);
        }
        for (const auto &request : requests)
            EXPECT_EQ(request.block, nullptr) << "a block leaks";
    }
}

TEST_F(AllocationFailure, AllocatingFormsMakeOneRequestAndReportARefusal) {
    expectOneExactRequestOrNone(
        [](const char *url, std::size_t urlLength, const char *base, std::size_t baseLength,
           char **result) { return absoluteURLResolve(url, urlLength, base, baseLength, result); });
    expectOneExactRequestOrNone([](const char *url, std::size_t urlLength, const char *base,
                                   std::size_t baseLength, char **result) {
        absoluteURLBase prepared;
        absoluteURLPrepareBase(&prepared, base, baseLength);
        return absoluteURLResolvePrepared(&prepared, url, urlLength, result);
    });
}

TEST_F(AllocationFailure, BufferFormsAndPreparingRequestNothing) {
    for (const auto &row : kCases) {
        SCOPED_TRACE(row);
        const std::size_t urlLength = std::strlen(row.url);
        const std::size_t baseLength = std::strlen(row.base);
        char buffer[64];
        const std::vector<Request> requests = requestsOf(0, [&] {
            absoluteURLBase prepared;
            absoluteURLPrepareBase(&prepared, row.base, baseLength);
            absoluteURLResolvePreparedInto(&prepared, buffer, sizeof buffer, nullptr, row.url,
                                           urlLength);
            absoluteURLResolveInto(buffer, sizeof buffer, nullptr, row.url, urlLength, row.base,
                                   baseLength);
            absoluteURLResolveInto(nullptr, 0, nullptr, row.url, urlLength, row.base, baseLength);
        });
        EXPECT_EQ(requests.size(), 0u);
    }
}

#ifdef ABSOLUTE_URL_REPLACE_NEW
// A C++ answer whose storage cannot be had is noMemory with an empty text,
// never an empty answer that looks resolved.
TEST(CppAllocationFailure, GivesNoMemory) {
    using absolute_url::Status;
    const std::string base = "http://example.com/dir/page.html";
    const std::string longAnswer = "http://example.com/dir/img/a.png";
    const absolute_url::Base prepared{base};
    const auto refused = [](auto call) {
        refuseNew = true;
        auto result = call();
        refuseNew = false;
        return result;
    };
    const absolute_url::Result one =
        refused([&] { return absolute_url::resolve("img/a.png", base); });
    EXPECT_EQ(one.status, Status::noMemory);
    EXPECT_EQ(one.text, "");
    const absolute_url::Result two = refused([&] { return prepared.resolve("img/a.png"); });
    EXPECT_EQ(two.status, Status::noMemory);
    EXPECT_EQ(two.text, "");

    std::string out = "short";
    EXPECT_EQ(refused([&] { return absolute_url::resolveInto(out, "img/a.png", base); }),
              Status::noMemory);
    EXPECT_EQ(out, "");
    out = "short";
    EXPECT_EQ(refused([&] { return prepared.resolveInto(out, "img/a.png"); }), Status::noMemory);
    EXPECT_EQ(out, "");
    // In place, where the answer is built apart.
    out = std::string(40, 'a');
    EXPECT_EQ(refused([&] { return prepared.resolveInto(out, out); }), Status::noMemory);
    EXPECT_EQ(out, "");
    // Within the capacity no storage is asked for.
    out.reserve(100);
    EXPECT_EQ(refused([&] { return prepared.resolveInto(out, "img/a.png"); }), Status::ok);
    EXPECT_EQ(out, longAnswer);
}
#endif

} // namespace
