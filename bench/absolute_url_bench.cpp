// SPDX-License-Identifier: MIT
// absoluteURL against the floor and against its peers, on the same inputs in
// the same run; a summary at the end gives ns per call, ratios to the floor
// and how many answers of each peer differ from absoluteURL's.
//
//   absolute_url_bench [benchmark flags]   time every contender on every set
//   absolute_url_bench --count-instructions
//       run each contender on every set with callgrind stats zeroed before
//       and dumped after the loop (see instructions.sh)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#ifdef HAVE_CALLGRIND
#include <valgrind/callgrind.h>
#endif

#include "absolute_url.h"
#include "absolute_url.hpp"
#include "allocation_count.h"
#include "floor_call.h"
#include "peers.h"

namespace {

// One base and the references resolved against it.
struct InputSet {
    std::string name;
    std::string base;
    std::vector<std::string> references;
    bool longInput; // reported per byte as well
};

// A relative reference of exactly `size` bytes made of path segments.
std::string relativeReference(std::size_t size) {
    std::string text;
    while (text.size() + 4 <= size)
        text += "seg/";
    text.append(size - text.size(), 'f');
    return text;
}

// The link sets of links/*.txt: the base on the first line, then one
// reference a line (an empty line is an empty reference).
struct LinkSet {
    const char *name;
    const char *text;
};
constexpr LinkSet kLinkSets[] = {
#include "link_sets.inc"
};

InputSet linkSet(const LinkSet &links) {
    InputSet set{links.name, "", {}, false};
    std::string_view text = links.text;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string line(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (first)
            set.base = line;
        else
            set.references.push_back(line);
        first = false;
    }
    return set;
}

std::vector<InputSet> inputSets() {
    std::vector<InputSet> sets;
    for (const LinkSet &links : kLinkSets)
        sets.push_back(linkSet(links));
    // Long inputs stand in the realistic page.
    const std::string pageBase = sets.front().base;
    // RFC 3986, section 5.4.1.
    sets.push_back({"rfc3986",
                    "http://a/b/c/d;p?q",
                    {"g:h", "g",   "./g",   "g/",   "/g",    "//g",     "?y",     "g?y",
                     "#s",  "g#s", "g?y#s", ";x",   "g;x",   "g;x?y#s", "",       ".",
                     "./",  "..",  "../",   "../g", "../..", "../../",  "../../g"},
                    false});
    const std::pair<const char *, std::size_t> lengths[] = {
        {"long_64B", 64}, {"long_1KiB", 1024}, {"long_64KiB", 64 * 1024}, {"long_1MiB", 1 << 20}};
    for (const auto &[name, size] : lengths)
        sets.push_back({name, pageBase, {relativeReference(size)}, true});
    // Inputs that would make a careless scan quadratic, at two lengths, so
    // that the cost per byte shows whether it grows with the length.
    const std::pair<const char *, std::size_t> adversarial[] = {{"64KiB", 64 * 1024},
                                                                {"1MiB", 1 << 20}};
    for (const auto &[suffix, size] : adversarial) {
        sets.push_back({std::string("adversarial_letters_") + suffix,
                        pageBase,
                        {std::string(size, 'a')},
                        true});
        sets.push_back(
            {std::string("adversarial_base_") + suffix, std::string(size, 'x') + "?", {"a"}, true});
    }
    return sets;
}

// absoluteURL's answer, or "(null)" should it give none.
std::string answerOf(const std::string &url, const std::string &base) {
    char *answer = absoluteURL(url.c_str(), base.c_str());
    std::string text = answer != nullptr ? answer : "(null)";
    std::free(answer);
    return text;
}

// How much of the base absoluteURL's answer keeps, for the floor.
std::size_t keptOf(const std::string &url, const std::string &base) {
    const std::size_t answer = std::strlen(answerOf(url, base).c_str());
    return answer > url.size() ? answer - url.size() : 0;
}

// One contender on one set: `round` resolves every reference of the set once,
// releasing what it makes. The timed runs and the instruction counts both
// repeat it, so they measure the same code.
struct Contender {
    std::string name;
    std::function<void()> round;
    int differing; // answers that differ from absoluteURL's, or -1
};

// The status forms, each fed the lengths it takes (known to a caller that
// holds its texts as pointer + length) and, when prepared, the base once.
std::vector<Contender> statusForms(const InputSet &set) {
    struct Texts {
        std::vector<std::pair<const char *, std::size_t>> references;
        std::string base;
        absoluteURLBase prepared{};
        std::vector<char> buffer;
        absolute_url::Base cppBase{""};
        std::string reused;
    };
    auto texts = std::make_shared<Texts>();
    texts->base = set.base;
    texts->cppBase = absolute_url::Base{set.base};
    std::size_t longest = 0;
    for (const auto &reference : set.references) {
        texts->references.emplace_back(reference.c_str(), reference.size());
        longest = std::max(longest, reference.size());
    }
    absoluteURLPrepareBase(&texts->prepared, texts->base.c_str(), texts->base.size());
    texts->buffer.resize(longest + texts->base.size() + 1);
    return {
        {"prepared_into_buffer",
         [texts] {
             for (const auto &[url, length] : texts->references) {
                 std::size_t written = 0;
                 benchmark::DoNotOptimize(
                     absoluteURLResolvePreparedInto(&texts->prepared, texts->buffer.data(),
                                                    texts->buffer.size(), &written, url, length));
                 benchmark::ClobberMemory();
             }
         },
         -1},
        {"prepared_allocating",
         [texts] {
             for (const auto &[url, length] : texts->references) {
                 char *result = nullptr;
                 absoluteURLResolvePrepared(&texts->prepared, url, length, &result);
                 benchmark::DoNotOptimize(result);
                 std::free(result);
             }
         },
         -1},
        {"cpp_base_into_string",
         [texts] {
             for (const auto &[url, length] : texts->references) {
                 benchmark::DoNotOptimize(
                     texts->cppBase.resolveInto(texts->reused, std::string_view(url, length)));
                 benchmark::ClobberMemory();
             }
         },
         -1},
        {"cpp_base_resolve",
         [texts] {
             for (const auto &[url, length] : texts->references) {
                 absolute_url::Result result =
                     texts->cppBase.resolve(std::string_view(url, length));
                 benchmark::DoNotOptimize(result.text.data());
             }
         },
         -1},
        {"one_shot_into_buffer",
         [texts] {
             for (const auto &[url, length] : texts->references) {
                 std::size_t written = 0;
                 benchmark::DoNotOptimize(
                     absoluteURLResolveInto(texts->buffer.data(), texts->buffer.size(), &written,
                                            url, length, texts->base.data(), texts->base.size()));
                 benchmark::ClobberMemory();
             }
         },
         -1},
    };
}

// Every contender on one set: absoluteURL, the floor, the status forms and
// the peers that this build has.
std::vector<Contender> contendersFor(const InputSet &set,
                                     const std::vector<peers::Peer> &peerList) {
    std::vector<Contender> contenders;
    contenders.push_back({"absoluteURL",
                          [&set] {
                              const char *base = set.base.c_str();
                              for (const auto &reference : set.references) {
                                  char *result = absoluteURL(reference.c_str(), base);
                                  benchmark::DoNotOptimize(result);
                                  std::free(result);
                              }
                          },
                          -1});
    // Each call's reference and kept length side by side, so that the floor's
    // loop does no more bookkeeping than absoluteURL's.
    struct FloorCall {
        const char *url;
        std::size_t keep;
    };
    auto calls = std::make_shared<std::vector<FloorCall>>();
    for (const auto &reference : set.references)
        calls->push_back({reference.c_str(), keptOf(reference, set.base)});
    contenders.push_back({"floor",
                          [&set, calls] {
                              const char *base = set.base.c_str();
                              for (const FloorCall &call : *calls) {
                                  char *result = floorCall(call.url, base, call.keep);
                                  benchmark::DoNotOptimize(result);
                                  std::free(result);
                              }
                          },
                          -1});
    for (auto &form : statusForms(set))
        contenders.push_back(std::move(form));
    for (const auto &peer : peerList) {
        std::shared_ptr<peers::Resolver> resolver = peer.bind(set.base);
        int differing = 0;
        for (const auto &reference : set.references)
            differing += resolver->answer(reference.c_str()) != answerOf(reference, set.base);
        contenders.push_back({peer.name,
                              [&set, resolver] {
                                  for (const auto &reference : set.references)
                                      resolver->resolve(reference.c_str());
                              },
                              differing});
    }
    return contenders;
}

// What the summary needs to know of each benchmark, by its name.
struct Entry {
    std::string set;
    std::string contender;
    std::size_t calls;     // per iteration
    std::size_t bytes;     // input bytes per call, reference and base (long inputs), else 0
    int differing;         // answers that differ from absoluteURL's, or -1
    double nsPerIteration; // filled in by the reporter: the fastest repetition
};
std::map<std::string, Entry> entries;
std::vector<std::string> order;

// Input bytes of each call, reference and base, for the long inputs; 0 for
// the others.
std::size_t bytesPerCall(const InputSet &set) {
    return set.longInput ? set.references.front().size() + set.base.size() : 0;
}

void add(const InputSet &set, const Contender &contender) {
    const std::string name = set.name + "/" + contender.name;
    const std::size_t bytes = bytesPerCall(set);
    entries[name] = {set.name, contender.name,      set.references.size(),
                     bytes,    contender.differing, 0};
    order.push_back(name);
    benchmark::RegisterBenchmark(name.c_str(), [round = contender.round](benchmark::State &state) {
        for (auto _ : state)
            round();
    })->Unit(benchmark::kNanosecond);
}

// Keeps the fastest repetition of each benchmark for the summary, and prints
// nothing itself: the summary tables are the output (--benchmark_out gives
// every run as JSON).
class SummaryReporter : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const auto &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            auto found = entries.find(run.run_name.function_name);
            if (found == entries.end())
                continue;
            const double ns = run.GetAdjustedRealTime();
            double &best = found->second.nsPerIteration;
            if (best == 0 || ns < best)
                best = ns;
        }
    }
};

// Heap requests made by absoluteURL and the status forms over each set,
// against the sizes of absoluteURL's answers: one request per call, of exactly
// the result's size, for the allocating forms, and none for the others.
void printMemory(const std::vector<InputSet> &sets) {
#ifndef COUNT_ALLOCATIONS
    (void)sets;
    std::puts("\nheap requests not counted: the library is shared");
#else
    std::printf("\n%-26s %-22s %8s %10s %14s %14s\n", "inputs", "contender", "calls", "requests",
                "bytes requested", "result bytes");
    for (const auto &set : sets) {
        std::size_t resultBytes = 0;
        for (const auto &reference : set.references)
            resultBytes += answerOf(reference, set.base).size() + 1;
        for (const auto &contender : contendersFor(set, {})) {
            // The C++ faces allocate through operator new, which the count
            // does not see.
            if (contender.name == "floor" || contender.name.rfind("cpp_", 0) == 0)
                continue;
            allocation_count::start();
            contender.round();
            const allocation_count::Counts counts = allocation_count::stop();
            std::printf("%-26s %-22s %8zu %10zu %14zu %14zu\n", set.name.c_str(),
                        contender.name.c_str(), set.references.size(), counts.requests,
                        counts.bytes, resultBytes);
        }
    }
#endif
}

void printSummary() {
    std::printf("\n%-26s %-22s %12s %10s %12s %10s\n", "inputs", "contender", "ns/call", "x floor",
                "ns/byte", "differing");
    for (const auto &name : order) {
        const Entry &entry = entries[name];
        if (entry.nsPerIteration == 0)
            continue;
        const auto floorEntry = entries.find(entry.set + "/floor");
        const double perCall = entry.nsPerIteration / static_cast<double>(entry.calls);
        const double floorPerCall =
            floorEntry != entries.end() && floorEntry->second.nsPerIteration > 0
                ? floorEntry->second.nsPerIteration / static_cast<double>(entry.calls)
                : 0;
        std::printf("%-26s %-22s %12.1f", entry.set.c_str(), entry.contender.c_str(), perCall);
        if (floorPerCall > 0)
            std::printf(" %10.2f", perCall / floorPerCall);
        else
            std::printf(" %10s", "-");
        if (entry.bytes > 0)
            std::printf(" %12.4f", perCall / static_cast<double>(entry.bytes));
        else
            std::printf(" %12s", "-");
        if (entry.differing >= 0)
            std::printf(" %6d/%-3zu\n", entry.differing, entry.calls);
        else
            std::printf(" %10s\n", "-");
    }
}

// Runs one contender's loop with callgrind counting only that loop; the dump
// is named after the contender, the number of calls it made and the input
// bytes of each call (0 when not reported per byte).
template <typename Loop>
void countInstructions(const std::string &name, std::size_t calls, std::size_t bytes, Loop loop) {
#ifdef HAVE_CALLGRIND
    const std::string label =
        name + " calls=" + std::to_string(calls) + " bytes=" + std::to_string(bytes);
    CALLGRIND_ZERO_STATS;
    loop();
    CALLGRIND_DUMP_STATS_AT(label.c_str());
#else
    (void)name;
    (void)calls;
    (void)bytes;
    (void)loop;
#endif
}

int countAllInstructions(const std::vector<InputSet> &sets,
                         const std::vector<peers::Peer> &peerList) {
    const std::vector<peers::Peer> peerNone;
#ifndef HAVE_CALLGRIND
    (void)sets;
    (void)peerList;
    std::fputs("built without valgrind/callgrind.h\n", stderr);
    return 1;
#else
    // Enough calls for a steady count: about 14,000 on the short sets, 8 MiB
    // of input on the long ones; the peers only on the short ones, where
    // they take their time.
    for (const auto &set : sets) {
        const std::size_t bytes = bytesPerCall(set);
        const std::size_t rounds =
            bytes == 0 ? (14000 + set.references.size() - 1) / set.references.size()
                       : std::clamp<std::size_t>((std::size_t{8} << 20) / bytes, 2, 2000);
        for (const auto &contender : contendersFor(set, set.longInput ? peerNone : peerList)) {
            contender.round(); // caches and the allocator warm, as in the timed runs
            countInstructions(set.name + "/" + contender.name, rounds * set.references.size(),
                              bytes, [&] {
                                  for (std::size_t round = 0; round < rounds; ++round)
                                      contender.round();
                              });
        }
    }
    return 0;
#endif
}

} // namespace

int main(int argc, char **argv) {
    const std::vector<InputSet> sets = inputSets();
    const std::vector<peers::Peer> peerList = peers::available();

    if (argc == 2 && std::strcmp(argv[1], "--count-instructions") == 0)
        return countAllInstructions(sets, peerList);

    for (const auto &set : sets) {
        for (const auto &contender : contendersFor(set, peerList))
            add(set, contender);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary();
    printMemory(sets);
    return 0;
}
