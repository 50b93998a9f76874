// SPDX-License-Identifier: MIT
// Inputs in heap blocks of exactly their size, so that the address sanitizer
// catches a read past their end; shared by the tests and the fuzzer.
#ifndef ABSOLUTE_URL_TESTS_EXACT_COPY_H
#define ABSOLUTE_URL_TESTS_EXACT_COPY_H

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace support {

struct FreeDeleter {
    void operator()(char *text) const { std::free(text); }
};
using HeapText = std::unique_ptr<char, FreeDeleter>;

// The bytes of `text` in a block of exactly their number, without a NUL (for
// the forms that take a length); null for an empty text, which those forms
// accept with length 0.
inline HeapText exactBytes(std::string_view text) {
    if (text.empty())
        return nullptr;
    HeapText copy(static_cast<char *>(std::malloc(text.size())));
    if (!copy)
        std::abort();
    std::memcpy(copy.get(), text.data(), text.size());
    return copy;
}

// `text` and its NUL in a block of exactly their size (for absoluteURL).
inline HeapText exactCopy(std::string_view text) {
    HeapText copy(static_cast<char *>(std::malloc(text.size() + 1)));
    if (!copy)
        std::abort();
    if (!text.empty())
        std::memcpy(copy.get(), text.data(), text.size());
    copy.get()[text.size()] = '\0';
    return copy;
}

} // namespace support

#endif // ABSOLUTE_URL_TESTS_EXACT_COPY_H
