// SPDX-License-Identifier: MIT
// Fuzz target: the input is a reference, a NUL byte and a base. Every answer
// of absoluteURL must be an exact copy of the reference, or a leading part of
// the base followed by the reference less the colons at its start; every
// status form, C and C++, must agree with it, and with each other also when
// the base keeps the NUL bytes that follow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "absolute_url.h"
#include "entry_points.h"
#include "exact_copy.h"

namespace {

bool isSplice(std::string_view url, std::string_view base, std::string_view answer) {
    const std::string_view rest = url.substr(std::min(url.find_first_not_of(':'), url.size()));
    if (answer.size() < rest.size() || answer.size() - rest.size() > base.size())
        return false;
    const std::size_t kept = answer.size() - rest.size();
    return answer.substr(0, kept) == base.substr(0, kept) && answer.substr(kept) == rest;
}

[[noreturn]] void report(const char *what, std::string_view url, std::string_view base,
                         std::string_view answer) {
    std::fprintf(stderr, "%s\nurl:    \"%s\"\nbase:   \"%s\"\nanswer: \"%s\"\n", what,
                 entry_points::escaped(url).c_str(), entry_points::escaped(base).c_str(),
                 entry_points::escaped(answer).c_str());
    std::abort();
}

// The status forms on the pair agree with each other and give a splice.
entry_points::Answer checkStatusForms(std::string_view url, std::string_view base) {
    std::string problem;
    entry_points::Answer answer = entry_points::resolveEverywhere(url, base, problem);
    if (!problem.empty())
        report(problem.c_str(), url, base, answer.text);
    if (answer.status == ABSOLUTE_URL_OK && answer.text != url && !isSplice(url, base, answer.text))
        report("a status form gave neither a copy nor a splice", url, base, answer.text);
    return answer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const auto [url, base, rawBase] =
        entry_points::splitFuzzInput({reinterpret_cast<const char *>(data), size});

    const support::HeapText urlCopy = support::exactCopy(url);
    const support::HeapText baseCopy = support::exactCopy(base);
    char *result = absoluteURL(urlCopy.get(), baseCopy.get());
    if (result == nullptr)
        report("absoluteURL answered null", url, base, "");
    const std::string legacy(result);
    std::free(result);
    if (legacy != url && !isSplice(url, base, legacy))
        report("absoluteURL gave neither a copy nor a splice", url, base, legacy);

    // absoluteURL's answer where it prints nothing; a copy where it prints.
    const entry_points::Answer answer = checkStatusForms(url, base);
    if (answer.status == ABSOLUTE_URL_OK ? legacy != answer.text : legacy != url)
        report("a status form disagrees with absoluteURL", url, base, answer.text);
    if (answer.status != ABSOLUTE_URL_OK && answer.status != ABSOLUTE_URL_NO_SCHEME &&
        answer.status != ABSOLUTE_URL_NO_HOST)
        report("a status form gave an unexpected status", url, base, answer.text);

    if (rawBase.size() != base.size())
        checkStatusForms(url, rawBase);
    return 0;
}
