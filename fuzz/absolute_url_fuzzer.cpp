// Fuzz target: the input is a reference, a NUL byte and a base. Every answer
// must be an exact copy of the reference, or a leading part of the base
// followed by the reference less the colons at its start.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "absolute_url.h"

namespace {

// A copy in a heap block of exactly its size, so that the address sanitizer
// catches any read past the terminator.
char *exactCopy(const std::string &text) {
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy == nullptr)
        std::abort();
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool isSound(const std::string &url, const std::string &base, const char *result) {
    if (result == nullptr)
        return false;
    const std::string answer(result);
    if (answer == url)
        return true;
    const std::string rest = url.substr(std::min(url.find_first_not_of(':'), url.size()));
    if (answer.size() < rest.size() || answer.size() - rest.size() > base.size())
        return false;
    const std::size_t kept = answer.size() - rest.size();
    return answer.compare(0, kept, base, 0, kept) == 0 &&
           answer.compare(kept, rest.size(), rest) == 0;
}

void printEscaped(const char *label, const std::string &text) {
    std::fprintf(stderr, "%s \"", label);
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02X", c);
    }
    std::fputs("\"\n", stderr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string input(reinterpret_cast<const char *>(data), size);
    const std::size_t split = input.find('\0');
    const std::string url = input.substr(0, split);
    std::string base = split == std::string::npos ? std::string() : input.substr(split + 1);
    const std::size_t end = base.find('\0');
    if (end != std::string::npos)
        base.resize(end); // a second NUL ends the base

    char *urlCopy = exactCopy(url);
    char *baseCopy = exactCopy(base);
    char *result = absoluteURL(urlCopy, baseCopy);
    if (!isSound(url, base, result)) {
        std::fputs("absoluteURL gave an answer that is neither a copy nor a splice\n", stderr);
        printEscaped("url:   ", url);
        printEscaped("base:  ", base);
        printEscaped("answer:", result == nullptr ? std::string("(null)") : std::string(result));
        std::abort();
    }
    std::free(result);
    std::free(urlCopy);
    std::free(baseCopy);
    return 0;
}
