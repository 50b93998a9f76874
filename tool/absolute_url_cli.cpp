// SPDX-License-Identifier: MIT
// absolute-url: resolves references against one base, from the arguments or
// one record a line from standard input, or, with --pairs, each record's
// reference against the base in front of it; one answer per record.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <getopt.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define READ_INPUT _read
#define WRITE_OUTPUT _write
#else
#include <unistd.h>
#define READ_INPUT ::read
#define WRITE_OUTPUT ::write
#endif

#include "absolute_url.h"

namespace {

constexpr const char *kProgram = "absolute-url";

enum Exit { kResolved = 0, kUnresolved = 1, kUsage = 2, kInputOutput = 3 };

// Text lines end with the platform's newline: CR LF on Windows.
#ifdef _WIN32
constexpr bool kCarriageReturn = true;
#else
constexpr bool kCarriageReturn = false;
#endif

struct Options {
    char delimiter = '\n';                 // what ends a record, on input and on output
    bool carriageReturn = kCarriageReturn; // a CR before each answer's LF
    bool quiet = false;
    bool pairs = false; // each record is BASE, a TAB, REFERENCE
};

void printUsageLine(std::FILE *out) {
    std::fprintf(out, "Usage: %s [OPTION]... BASE [REFERENCE]...\n", kProgram);
    std::fprintf(out, "  or:  %s --pairs [OPTION]...\n", kProgram);
}

void printHelp() {
    printUsageLine(stdout);
    std::fputs("Resolve each REFERENCE against BASE by putting in front of it the part of BASE\n"
               "that it leaves out (scheme, scheme and host, or directory); text is spliced,\n"
               "never normalised. Without REFERENCE, references are read from standard input,\n"
               "one a line (a CR right before the LF is dropped); one answer is written per\n"
               "reference.\n"
               "\n"
               "  -p, --pairs     read records of BASE, a TAB and REFERENCE from standard\n"
               "                  input, and resolve each reference against its own base\n"
               "  -0, --null      records end with NUL instead of newline, in and out\n"
               "  -q, --quiet     no messages about references that cannot be resolved\n"
               "  -h, --help      show this help and exit\n"
               "  -V, --version   show the version and exit\n"
               "\n"
               "A reference that BASE cannot serve (no scheme or no host to lend) is written\n"
               "unchanged and named on standard error. With --pairs, a record without a TAB\n"
               "is written unchanged and named by its number; with --quiet, such records are\n"
               "counted once at the end instead.\n"
               "\n"
               "Exit status: 0 all resolved, 1 some could not be (or, with --pairs, some\n"
               "record had no TAB), 2 usage error, 3 input or output error, or a record too\n"
               "long for the memory there is.\n",
               stdout);
}

// A reader that has gone away is no error of ours: end quietly.
bool isClosedPipe(int error) {
#ifdef _WIN32
    return error == EPIPE || error == EINVAL;
#else
    return error == EPIPE;
#endif
}

// Output could not be written: say so, unless the reader has gone, and end.
[[noreturn]] void writeFailed(int error) {
    if (!isClosedPipe(error))
        std::fprintf(stderr, "%s: write error: %s\n", kProgram, std::strerror(error));
    std::exit(kInputOutput);
}

// Ends a run whose output went through stdio (help, version): every byte
// written, or a write error.
[[noreturn]] void exitAfterStdout() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        writeFailed(errno != 0 ? errno : EIO);
    std::exit(kResolved);
}

[[noreturn]] void usageError(const std::string &problem) {
    std::fprintf(stderr, "%s: %s\n", kProgram, problem.c_str());
    printUsageLine(stderr);
    std::fprintf(stderr, "Try '%s --help' for more information.\n", kProgram);
    std::exit(kUsage);
}

// Standard output through a buffer of its own, written with one system call
// per flush; its errors end the run, quietly for a closed pipe and with a
// message (exit 3) otherwise.
class Output {
  public:
    Output() { buffer_.reserve(kCapacity); }

    void write(const char *bytes, std::size_t length) {
        if (buffer_.size() + length > kCapacity)
            flush();
        if (length > kCapacity) {
            writeAll(bytes, length);
            return;
        }
        buffer_.insert(buffer_.end(), bytes, bytes + length);
    }
    void put(char c) {
        if (buffer_.size() == kCapacity)
            flush();
        buffer_.push_back(c);
    }
    void flush() {
        writeAll(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

  private:
    static constexpr std::size_t kCapacity = 1 << 16;

    static void writeAll(const char *bytes, std::size_t length) {
        while (length > 0) {
            const auto chunk = static_cast<unsigned>(std::min<std::size_t>(length, 1u << 30));
            const auto written = WRITE_OUTPUT(1, bytes, chunk);
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                writeFailed(errno);
            }
            bytes += written;
            length -= static_cast<std::size_t>(written);
        }
    }

    std::vector<char> buffer_;
};

// What a buffer keeps between records: one that a long record grew past
// this gives its storage back afterwards.
constexpr std::size_t kKeptCapacity = 1 << 20;

// Resolves references against prepared bases into a buffer that grows as
// needed, and writes each answer as one record.
class Resolver {
  public:
    Resolver(const Options &options, Output &output)
        : options_(options), output_(output), buffer_(kAnswerBuffer) {}

    // `record` (from 1) names the record in messages; 0 leaves it out.
    void resolve(const absoluteURLBase &base, const char *reference, std::size_t length,
                 unsigned long long record = 0) {
        std::size_t answer = 0;
        absoluteURLStatus status = absoluteURLResolvePreparedInto(
            &base, buffer_.data(), buffer_.size(), &answer, reference, length);
        if (status == ABSOLUTE_URL_TOO_SMALL) {
            buffer_.resize(answer + 1);
            status = absoluteURLResolvePreparedInto(&base, buffer_.data(), buffer_.size(), &answer,
                                                    reference, length);
        }
        if (status == ABSOLUTE_URL_OK) {
            output_.write(buffer_.data(), answer);
        } else {
            // As absoluteURL answers: the reference unchanged.
            output_.write(reference, length);
            allResolved_ = false;
            if (!options_.quiet) {
                // The library's message: the reference bounded, escaped to one line.
                char message[ABSOLUTE_URL_MESSAGE_SIZE];
                absoluteURLMessage(message, sizeof message, status, reference, length, length);
                std::fprintf(stderr, "%s: %s%s\n", kProgram, recordName(record).c_str(), message);
            }
        }
        endRecord();
        if (buffer_.size() > kKeptCapacity)
            std::vector<char>(kAnswerBuffer).swap(buffer_);
    }

    // A record that is not a pair: written as it stands, so that the output
    // stays aligned with the input, and named by its number, since it is a
    // fault of the input and not a reference the base cannot serve; with
    // --quiet, counted instead, and the count said once at the end, so that
    // a stream of such records cannot flood standard error.
    void unpaired(const char *record, std::size_t length, unsigned long long number) {
        output_.write(record, length);
        allResolved_ = false;
        ++unpaired_;
        if (!options_.quiet)
            std::fprintf(stderr, "%s: %sno TAB between base and reference\n", kProgram,
                         recordName(number).c_str());
        endRecord();
    }

    // Says, after a quiet run, how many records were not pairs.
    void sayUnpaired() const {
        if (options_.quiet && unpaired_ > 0)
            std::fprintf(stderr, "%s: %s record%s had no TAB between base and reference\n",
                         kProgram, std::to_string(unpaired_).c_str(), unpaired_ == 1 ? "" : "s");
    }

    bool allResolved() const { return allResolved_; }

  private:
    static std::string recordName(unsigned long long record) {
        return record == 0 ? std::string() : "record " + std::to_string(record) + ": ";
    }

    void endRecord() {
        if (options_.carriageReturn)
            output_.put('\r');
        output_.put(options_.delimiter);
    }

    static constexpr std::size_t kAnswerBuffer = 4096;

    const Options &options_;
    Output &output_;
    std::vector<char> buffer_;
    bool allResolved_ = true;
    unsigned long long unpaired_ = 0;
};

// The bases of a pairs run, each prepared once: a dump lists a page's links
// together, so the last base is tried first, then a small map of the others,
// emptied when it holds too many or too long bases for its memory to stay
// small.
class Bases {
  public:
    const absoluteURLBase &find(std::string_view text) {
        if (last_ != nullptr && last_->first == text)
            return last_->second;
        key_.assign(text.data(), text.size()); // a reused key: no allocation per lookup
        auto found = bases_.find(key_);
        if (found == bases_.end()) {
            if (bases_.size() >= kMaxBases || bytes_ + text.size() > kMaxBytes) {
                bases_.clear();
                bytes_ = 0;
            }
            found = bases_.emplace(std::move(key_), absoluteURLBase{}).first;
            // The key's text does not move while its node lives.
            absoluteURLPrepareBase(&found->second, found->first.data(), found->first.size());
            bytes_ += text.size();
        }
        last_ = &*found;
        return found->second;
    }

  private:
    static constexpr std::size_t kMaxBases = 256;
    static constexpr std::size_t kMaxBytes = 1 << 20;

    std::unordered_map<std::string, absoluteURLBase> bases_;
    std::string key_;
    const std::pair<const std::string, absoluteURLBase> *last_ = nullptr;
    std::size_t bytes_ = 0;
};

// Reads standard input record by record, with no length limit but the
// memory there is, and hands each record to `handle`. Output is flushed
// before every read, so that a program that feeds one line at a time gets
// each answer before it sends the next.
template <typename Handle>
void readEachRecord(const Options &options, Output &output, Handle handle) {
    std::vector<char> pending; // the start of a record whose end is not yet read
    std::vector<char> chunk(1 << 16);
    // A line gives up one CR before its LF; a NUL-ended record, and a last
    // line without LF, keep theirs.
    const auto resolveRecord = [&](const char *record, std::size_t length) {
        if (options.delimiter == '\n' && length > 0 && record[length - 1] == '\r')
            --length;
        handle(record, length);
    };
    for (;;) {
        output.flush();
        const auto got = READ_INPUT(0, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            std::fprintf(stderr, "%s: standard input: %s\n", kProgram, std::strerror(errno));
            std::exit(kInputOutput);
        }
        if (got == 0)
            break;
        const char *at = chunk.data();
        const char *end = at + got;
        while (at < end) {
            const auto *found = static_cast<const char *>(
                std::memchr(at, options.delimiter, static_cast<std::size_t>(end - at)));
            if (found == nullptr) {
                pending.insert(pending.end(), at, end);
                break;
            }
            const char *record = at;
            std::size_t length = static_cast<std::size_t>(found - at);
            if (!pending.empty()) {
                pending.insert(pending.end(), at, found);
                record = pending.data();
                length = pending.size();
            }
            resolveRecord(record, length);
            if (pending.capacity() > kKeptCapacity)
                std::vector<char>().swap(pending); // what a long record took, given back
            pending.clear();
            at = found + 1;
        }
    }
    // The last record may lack its delimiter.
    if (!pending.empty())
        handle(pending.data(), pending.size());
}

// Ends a run that the memory cannot hold (a record too long for it, or its
// answer): the answers before it written, then a message, status 3.
[[noreturn]] void outOfMemory(Output &output, unsigned long long record) {
    output.flush();
    // What the record took is given back by now: its number's text fits.
    const std::string name =
        record == 0 ? std::string() : "record " + std::to_string(record) + ": ";
    std::fprintf(stderr, "%s: %sout of memory\n", kProgram, name.c_str());
    std::exit(kInputOutput);
}

// As readEachRecord, handing `handle` each record's number too (from 1).
template <typename Handle> void readRecords(const Options &options, Output &output, Handle handle) {
    unsigned long long done = 0;
    try {
        readEachRecord(options, output, [&](const char *record, std::size_t length) {
            handle(record, length, done + 1);
            ++done;
        });
    } catch (const std::bad_alloc &) {
        outOfMemory(output, done + 1);
    }
}

// Parses the options; returns the index of BASE in argv.
int parseOptions(int argc, char **argv, Options &options) {
    static const option kLong[] = {
        {"pairs", no_argument, nullptr, 'p'},   {"null", no_argument, nullptr, '0'},
        {"quiet", no_argument, nullptr, 'q'},   {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, 'V'}, {nullptr, 0, nullptr, 0}};
    opterr = 0; // unknown options are reported below, in this tool's words
    int c = 0;
    // '+': options stop at BASE, so that references may start with '-'.
    while ((c = getopt_long(argc, argv, "+p0qhV", kLong, nullptr)) != -1) {
        switch (c) {
        case '0':
            options.delimiter = '\0';
            options.carriageReturn = false; // records are bytes
            break;
        case 'p':
            options.pairs = true;
            break;
        case 'q':
            options.quiet = true;
            break;
        case 'h':
            printHelp();
            exitAfterStdout();
        case 'V':
            std::printf("%s %s\n", kProgram, ABSOLUTE_URL_VERSION);
            exitAfterStdout();
        default:
            usageError(optopt != 0
                           ? std::string("invalid option -- '") + static_cast<char>(optopt) + "'"
                           : std::string("unrecognized option '") + argv[optind - 1] + "'");
        }
    }
    if (options.pairs && optind < argc)
        usageError(std::string("extra operand '") + argv[optind] +
                   "': with --pairs, bases and references are read from standard input");
    if (!options.pairs && optind >= argc)
        usageError("missing BASE");
    return optind;
}

} // namespace

int main(int argc, char **argv) {
    Options options;
    // Help and version are text, written through stdio before this point.
    const int baseIndex = parseOptions(argc, argv, options);
#ifdef _WIN32
    // Records are bytes: CR LF is read and written here.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    Output output;
    Resolver resolver(options, output);
    if (options.pairs) {
        Bases bases;
        readRecords(options, output,
                    [&](const char *record, std::size_t length, unsigned long long number) {
                        const auto *tab =
                            static_cast<const char *>(std::memchr(record, '\t', length));
                        if (tab == nullptr) {
                            resolver.unpaired(record, length, number);
                            return;
                        }
                        const auto baseLength = static_cast<std::size_t>(tab - record);
                        resolver.resolve(bases.find(std::string_view(record, baseLength)), tab + 1,
                                         length - baseLength - 1, number);
                    });
        resolver.sayUnpaired();
    } else {
        absoluteURLBase base{};
        absoluteURLPrepareBase(&base, argv[baseIndex], std::strlen(argv[baseIndex]));
        if (baseIndex + 1 < argc) {
            try {
                for (int i = baseIndex + 1; i < argc; ++i)
                    resolver.resolve(base, argv[i], std::strlen(argv[i]));
            } catch (const std::bad_alloc &) {
                outOfMemory(output, 0);
            }
        } else {
            readRecords(options, output,
                        [&](const char *reference, std::size_t length, unsigned long long) {
                            resolver.resolve(base, reference, length);
                        });
        }
    }
    output.flush();
    return resolver.allResolved() ? kResolved : kUnresolved;
}
