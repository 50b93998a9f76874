// SPDX-License-Identifier: MIT
#include "print_message.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <climits>
#endif

namespace {

constexpr int kBufferSize = 256;
// Both steps stop one short of their buffer, so that its last element, zeroed
// at the start of the call, always terminates the text.
constexpr int kLimit = kBufferSize - 1;

#ifdef _WIN32

// Converts to the active code page; a character it lacks becomes the code
// page's substitute.
void toNarrow(const wchar_t *wide, char *narrow) {
    if (WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, kLimit, nullptr, nullptr) != 0)
        return;
    // Too long for the buffer, whose contents are now undefined: convert again
    // one character at a time and keep only the whole characters that fit.
    std::memset(narrow, 0, kBufferSize);
    int used = 0;
    for (const wchar_t *w = wide; *w != L'\0'; ++w) {
        char piece[8];
        const int n = WideCharToMultiByte(CP_ACP, 0, w, 1, piece, sizeof piece, nullptr, nullptr);
        if (n <= 0 || used + n > kLimit)
            break;
        std::memcpy(narrow + used, piece, static_cast<std::size_t>(n));
        used += n;
    }
}

#else

// Converts to the encoding of the locale in force; a character it lacks
// becomes '?', as the Windows code pages' default character does.
void toNarrow(const wchar_t *wide, char *narrow) {
    std::mbstate_t state{};
    std::size_t used = 0;
    for (const wchar_t *w = wide; *w != L'\0'; ++w) {
        char piece[MB_LEN_MAX];
        std::size_t n = std::wcrtomb(piece, *w, &state);
        if (n == static_cast<std::size_t>(-1)) {
            piece[0] = '?';
            n = 1;
            state = std::mbstate_t{};
        }
        if (used + n > static_cast<std::size_t>(kLimit))
            break;
        std::memcpy(narrow + used, piece, n);
        used += n;
    }
}

#endif

} // namespace

void printMessage(const wchar_t *format, ...) {
    wchar_t wide[kBufferSize];
    char narrow[kBufferSize];
    std::memset(wide, 0, sizeof wide);
    std::memset(narrow, 0, sizeof narrow);

    va_list arguments;
    va_start(arguments, format);
#ifdef _WIN32
    _vsnwprintf(wide, kLimit, format, arguments);
#else
    // vswprintf counts the terminator it writes, so this too keeps at most
    // kLimit characters.
    std::vswprintf(wide, kBufferSize, format, arguments);
#endif
    va_end(arguments);

    toNarrow(wide, narrow);
    std::puts(narrow);
}
