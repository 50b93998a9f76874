#include "absolute_url.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "print_message.h"

namespace {

// Returned by the prefix finders when the base cannot supply the prefix.
constexpr std::size_t kNoPrefix = static_cast<std::size_t>(-1);

// The ASCII letters, by byte value: one load a byte in the scans for a scheme.
constexpr std::array<bool, 256> letterTable() {
    std::array<bool, 256> letters{};
    for (std::size_t c = 'A'; c <= 'Z'; ++c) {
        letters[c] = true;
        letters[c | 0x20u] = true; // its lower case
    }
    return letters;
}
constexpr std::array<bool, 256> kLetters = letterTable();

bool isLetter(char c) { return kLetters[static_cast<unsigned char>(c)]; }

// Tells whether the first `length` bytes of `text` could be a scheme: ASCII
// letters only, or fewer letters ended by the terminator. No digits, '+',
// '-' or '.', and an empty run counts.
int isScheme(const char *text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '\0')
            return 1;
        if (!isLetter(text[i]))
            return 0;
    }
    return 1;
}

// A new copy of `text` that free() releases, or null.
char *copyText(const char *text) {
#ifdef _WIN32
    return _strdup(text);
#else
    const std::size_t size = std::strlen(text) + 1;
    char *copy = static_cast<char *>(std::malloc(size));
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
#endif
}

// A reference is scheme-qualified when its first "://" follows letters only.
// The first byte that is not a letter settles it, so the rest of a long
// reference is never searched for "://".
bool isSchemeQualified(const char *url) {
    std::size_t letters = 0;
    while (isLetter(url[letters]))
        ++letters;
    return letters > 0 && url[letters] == ':' && url[letters + 1] == '/' && url[letters + 2] == '/';
}

// The first ':' of the base when letters alone (or nothing) stand before it,
// or null. A "://" with letters alone before it can only start there, so this
// one search serves both kinds of reference that need the base's scheme.
const char *schemeColon(const char *base) {
    const char *colon = std::strchr(base, ':');
    if (colon == nullptr || !isScheme(base, static_cast<std::size_t>(colon - base)))
        return nullptr;
    return colon;
}

// For a network-path reference: the base through its first ':'.
std::size_t schemePrefix(const char *base) {
    const char *colon = schemeColon(base);
    return colon == nullptr ? kNoPrefix : static_cast<std::size_t>(colon - base) + 1;
}

// For an absolute-path reference: the base up to the '/' that ends its host,
// the host following either "scheme://" or a leading "//".
std::size_t hostPrefix(const char *base) {
    const char *host = nullptr;
    const char *colon = schemeColon(base);
    if (colon != nullptr && colon[1] == '/' && colon[2] == '/')
        host = colon + 3;
    else if (base[0] == '/' && base[1] == '/')
        host = base + 2;
    else
        return kNoPrefix;
    const char *slash = std::strchr(host, '/');
    return static_cast<std::size_t>((slash != nullptr ? slash : host + std::strlen(host)) - base);
}

// The last '/' among the first `length` bytes of `text`, or null.
const char *lastSlash(const char *text, std::size_t length) {
#ifdef __GLIBC__
    return static_cast<const char *>(memrchr(text, '/', length));
#else
    while (length > 0) {
        if (text[--length] == '/')
            return text + length;
    }
    return nullptr;
#endif
}

// For a relative-path reference: the base through the last '/' before its
// first '?', so that a '/' inside the query is ignored; empty without one.
std::size_t directoryPrefix(const char *base) {
    const char *query = std::strchr(base, '?');
    const char *slash = query != nullptr ? lastSlash(base, static_cast<std::size_t>(query - base))
                                         : std::strrchr(base, '/');
    return slash == nullptr ? 0 : static_cast<std::size_t>(slash - base) + 1;
}

// The kept prefix of `base` followed by `rest` in one new string; on failure,
// the diagnostic and a copy of the whole reference `url`.
char *join(const char *base, std::size_t kept, const char *rest, const char *url) {
    const std::size_t restSize = std::strlen(rest) + 1;
    const std::size_t size = kept + restSize;
    char *joined = static_cast<char *>(std::malloc(size));
    if (joined == nullptr) {
        printMessage(L"L%u:malloc(%u)エラー", static_cast<unsigned>(__LINE__),
                     static_cast<unsigned>(size));
        return copyText(url);
    }
    std::memcpy(joined, base, kept);
    std::memcpy(joined + kept, rest, restSize);
    return joined;
}

} // namespace

char *absoluteURL(const char *url, const char *base) {
    if (isSchemeQualified(url))
        return copyText(url);

    // Colons before the reference proper are dropped from the join, but a
    // fallback copy keeps them.
    const char *rest = url;
    while (*rest == ':')
        ++rest;

    std::size_t kept = 0;
    if (rest[0] == '/' && rest[1] == '/') {
        kept = schemePrefix(base);
        if (kept == kNoPrefix) {
            printMessage(L"ベースURLにスキーマがありません");
            return copyText(url);
        }
    } else if (rest[0] == '/') {
        kept = hostPrefix(base);
        if (kept == kNoPrefix) {
            printMessage(L"ベースURLにホスト名がありません");
            return copyText(url);
        }
    } else {
        kept = directoryPrefix(base);
    }
    return join(base, kept, rest, url);
}
