// SPDX-License-Identifier: MIT
// The status-returning forms: each is the shared splice, planned and then
// delivered, with nothing printed; the message that names a reference they
// cannot resolve; and whether the splice serves a reference as a browser
// follows it.
#include "absolute_url.h"

#include "splice.h"

namespace {

ABSOLUTE_URL_INLINE core::Plan planOneShot(const char *reference, std::size_t length,
                                           const char *base, std::size_t baseLength) {
    return core::plan(core::readReference(reference, length), reference, length, base,
                      core::BoundedText{base, base + baseLength});
}

ABSOLUTE_URL_INLINE core::Plan planPrepared(const absoluteURLBase *prepared, const char *reference,
                                            std::size_t length) {
    return core::plan(core::readReference(reference, length), reference, length, prepared->text_,
                      *prepared);
}

// The path by the head against a prepared base: most references are settled by
// their first kHead bytes, with no call and so no registers to save. It
// answers false, and leaves the reference to the general path, when they do
// not settle it (a longer run of letters, for the block scan).
ABSOLUTE_URL_INLINE bool readByHead(const char *reference, std::size_t length,
                                    core::Reference &read) {
    const std::size_t letters = core::headLetters(reference, length);
    if (ABSOLUTE_URL_COMPACT || ABSOLUTE_URL_UNLIKELY(letters >= core::kHead))
        return false;
    read = core::readReference(reference, length, letters);
    return true;
}

// The plan forms ask only what the base lends, never for its text.
ABSOLUTE_URL_INLINE bool planByHead(const absoluteURLLends *lends, const char *reference,
                                    std::size_t length, core::Plan &plan) {
    core::Reference read;
    if (!readByHead(reference, length, read))
        return false;
    plan = core::plan(read, reference, length, nullptr, *lends);
    return true;
}

// As planByHead, for an answer whose parts are each under kShortCopy bytes;
// false for any other, and where the base cannot lend (kCannotLend is no
// short part). Built here so that its status is known to be ABSOLUTE_URL_OK,
// which saves the prepared buffer form a test on every call
// (bench/instructions.sh counts it).
ABSOLUTE_URL_INLINE bool planShortCopies(const absoluteURLBase *prepared, const char *reference,
                                         std::size_t length, core::Plan &plan) {
    core::Reference read;
    if (!readByHead(reference, length, read))
        return false;
    const std::size_t kept = core::lend(*prepared, read.need);
    // The reference's part is no longer than the reference, tested instead.
    static_assert((core::kShortCopy & (core::kShortCopy - 1)) == 0, "one test for both parts");
    if (ABSOLUTE_URL_UNLIKELY((kept | length) >= core::kShortCopy))
        return false;
    plan = {ABSOLUTE_URL_OK, prepared->text_, kept, reference + read.colons, length - read.colons};
    return true;
}

// A prepared base into a buffer, for references and answers of any length.
ABSOLUTE_URL_NOINLINE absoluteURLStatus preparedIntoAnyLength(const absoluteURLBase *prepared,
                                                              char *buffer, std::size_t size,
                                                              std::size_t *answer,
                                                              const char *reference,
                                                              std::size_t length) {
    return core::deliverInto(planPrepared(prepared, reference, length), buffer, size, answer);
}

// A prepared base into new storage, for references and answers of any length.
ABSOLUTE_URL_NOINLINE absoluteURLStatus preparedAnyLength(const absoluteURLBase *prepared,
                                                          const char *reference, std::size_t length,
                                                          char **result) {
    return core::deliverNew(planPrepared(prepared, reference, length), result);
}

// The parts of a planned answer, as the plan forms give them.
ABSOLUTE_URL_INLINE absoluteURLStatus parts(const core::Plan &plan, const char *reference,
                                            std::size_t *kept, std::size_t *skipped) {
    *kept = plan.kept;
    *skipped = plan.status == ABSOLUTE_URL_OK ? static_cast<std::size_t>(plan.rest - reference) : 0;
    return plan.status;
}

// The plan form from what a base lends, for references of any length.
ABSOLUTE_URL_NOINLINE absoluteURLStatus planLentAnyLength(const absoluteURLLends *lends,
                                                          const char *reference, std::size_t length,
                                                          std::size_t *kept, std::size_t *skipped) {
    return parts(
        core::plan(core::readReference(reference, length), reference, length, nullptr, *lends),
        reference, kept, skipped);
}

// The length of the well-formed UTF-8 character that starts at `at`, of
// `left` bytes, or 0 when its bytes are none: no overlong form, no encoded
// surrogate, nothing past U+10FFFF.
std::size_t characterLength(const unsigned char *at, std::size_t left) {
    const unsigned lead = at[0];
    if (lead < 0x80)
        return 1;
    std::size_t length;
    unsigned low = 0x80, high = 0xbf; // the second byte's range
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : low;
        high = lead == 0xed ? 0x9f : high;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : low;
        high = lead == 0xf4 ? 0x8f : high;
    } else {
        return 0;
    }
    if (left < length || at[1] < low || at[1] > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((at[i] & 0xc0) != 0x80)
            return 0;
    return length;
}

// Whether a well-formed character is shown as it stands: not a control (C0,
// DEL, C1) and not a line or paragraph separator, so that a message stays
// one line wherever it is read.
bool printable(const unsigned char *at, std::size_t length) {
    switch (length) {
    case 1:
        return at[0] >= 0x20 && at[0] != 0x7f;
    case 2:
        return !(at[0] == 0xc2 && at[1] < 0xa0);
    case 3:
        return !(at[0] == 0xe2 && at[1] == 0x80 && (at[2] == 0xa8 || at[2] == 0xa9));
    default:
        return true;
    }
}

// A message built in a fixed buffer that every message fits.
struct MessageText {
    char text[ABSOLUTE_URL_MESSAGE_SIZE];
    std::size_t length = 0;

    void add(const char *bytes, std::size_t count) {
        std::memcpy(text + length, bytes, count);
        length += count;
    }
    void add(const char *string) { add(string, std::strlen(string)); }
    void addHex(unsigned byte) {
        static const char digits[] = "0123456789abcdef";
        const char escape[] = {'\\', 'x', digits[byte >> 4], digits[byte & 0xf]};
        add(escape, sizeof escape);
    }
    void addNumber(std::size_t number) {
        char digits[24];
        std::size_t at = sizeof digits;
        do {
            digits[--at] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        add(digits + at, sizeof digits - at);
    }
    // The reference's head, quoted, escaped, and cut where a character ends.
    void addName(const unsigned char *reference, std::size_t shown, std::size_t total) {
        std::size_t used = 0;
        add("\"", 1);
        while (used < shown) {
            const std::size_t character = characterLength(reference + used, shown - used);
            const std::size_t bytes = character == 0 ? 1 : character;
            if (used + bytes > ABSOLUTE_URL_MESSAGE_SHOWN)
                break;
            const unsigned lead = reference[used];
            if (character != 0 && printable(reference + used, character)) {
                if (lead == '"' || lead == '\\')
                    add("\\", 1);
                add(reinterpret_cast<const char *>(reference + used), character);
            } else {
                for (std::size_t i = 0; i < bytes; ++i)
                    addHex(reference[used + i]);
            }
            used += bytes;
        }
        add("\"", 1);
        if (used < total) {
            add("... (");
            addNumber(total);
            add(" bytes)");
        }
    }
};

} // namespace

int absoluteURLServes(const char *reference, size_t referenceLength) {
    if (referenceLength == 0 || reference[0] == '#' || reference[0] == '?')
        return 0;
    if (!core::isLetter(reference[0]))
        return 1;
    // A scheme's later bytes, as URLs define them; the splice's own test is
    // narrower (letters alone, then "://").
    for (std::size_t i = 1; i < referenceLength; ++i) {
        const char c = reference[i];
        if (c == ':')
            return 0;
        if (!core::isLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return 1;
    }
    return 1;
}

size_t absoluteURLMessage(char *buffer, size_t size, absoluteURLStatus status,
                          const char *reference, size_t shownLength, size_t referenceLength) {
    MessageText message;
    message.add(absoluteURLStatusText(status));
    if (status == ABSOLUTE_URL_NO_SCHEME || status == ABSOLUTE_URL_NO_HOST) {
        message.add(status == ABSOLUTE_URL_NO_SCHEME ? " to the network-path reference "
                                                     : " to the absolute-path reference ");
        const std::size_t shown = shownLength < referenceLength ? shownLength : referenceLength;
        message.addName(reinterpret_cast<const unsigned char *>(reference), shown, referenceLength);
    }
    if (size > message.length) {
        std::memcpy(buffer, message.text, message.length);
        buffer[message.length] = '\0';
    } else if (size > 0) {
        buffer[0] = '\0';
    }
    return message.length;
}

const char *absoluteURLVersion(void) { return ABSOLUTE_URL_VERSION; }

const char *absoluteURLStatusText(absoluteURLStatus status) {
    switch (status) {
    case ABSOLUTE_URL_OK:
        return "resolved";
    case ABSOLUTE_URL_NO_SCHEME:
        return "the base has no scheme to lend";
    case ABSOLUTE_URL_NO_HOST:
        return "the base has no host to lend";
    case ABSOLUTE_URL_NO_MEMORY:
        return "out of memory";
    case ABSOLUTE_URL_TOO_SMALL:
        return "the buffer is too small for the answer";
    case ABSOLUTE_URL_UNSETTLED:
        return "the prefix given does not settle the reference";
    }
    return "unknown status";
}

absoluteURLStatus absoluteURLResolve(const char *reference, size_t referenceLength,
                                     const char *base, size_t baseLength, char **result) {
    return core::deliverNew(planOneShot(reference, referenceLength, base, baseLength), result);
}

absoluteURLStatus absoluteURLResolveInto(char *buffer, size_t size, size_t *length,
                                         const char *reference, size_t referenceLength,
                                         const char *base, size_t baseLength) {
    return core::deliverInto(planOneShot(reference, referenceLength, base, baseLength), buffer,
                             size, length);
}

void absoluteURLPrepareBase(absoluteURLBase *prepared, const char *base, size_t baseLength) {
    core::prepare(*prepared, base, baseLength);
}

absoluteURLStatus absoluteURLResolvePrepared(const absoluteURLBase *prepared, const char *reference,
                                             size_t referenceLength, char **result) {
    core::Plan plan;
    if (!planShortCopies(prepared, reference, referenceLength, plan))
        return preparedAnyLength(prepared, reference, referenceLength, result);
    return core::deliverNew<true>(plan, result);
}

// Most answers are short, too: their copies need no call either.
absoluteURLStatus absoluteURLResolvePreparedInto(const absoluteURLBase *prepared, char *buffer,
                                                 size_t size, size_t *length, const char *reference,
                                                 size_t referenceLength) {
    core::Plan plan;
    if (!planShortCopies(prepared, reference, referenceLength, plan))
        return preparedIntoAnyLength(prepared, buffer, size, length, reference, referenceLength);
    return core::deliverInto<true>(plan, buffer, size, length);
}

absoluteURLStatus absoluteURLPlan(const char *reference, size_t referenceLength, const char *base,
                                  size_t baseLength, size_t *kept, size_t *skipped) {
    return parts(planOneShot(reference, referenceLength, base, baseLength), reference, kept,
                 skipped);
}

absoluteURLStatus absoluteURLPlanPrepared(const absoluteURLBase *prepared, const char *reference,
                                          size_t referenceLength, size_t *kept, size_t *skipped) {
    return absoluteURLPlanLent(&prepared->lends_, reference, referenceLength, kept, skipped);
}

void absoluteURLPlanPreparedMany(const absoluteURLBase *prepared, const char *text,
                                 const size_t *lengths, size_t count, size_t *plans) {
    absoluteURLPlanLentMany(&prepared->lends_, text, lengths, count, plans);
}

absoluteURLStatus absoluteURLPlanPreparedPrefix(const absoluteURLBase *prepared, const char *prefix,
                                                size_t prefixLength, size_t referenceLength,
                                                size_t *kept, size_t *skipped) {
    return absoluteURLPlanLentPrefix(&prepared->lends_, prefix, prefixLength, referenceLength, kept,
                                     skipped);
}

void absoluteURLPrepareLends(absoluteURLLends *lends, const char *base, size_t baseLength) {
    core::prepare(*lends, base, baseLength);
}

absoluteURLStatus absoluteURLPlanLent(const absoluteURLLends *lends, const char *reference,
                                      size_t referenceLength, size_t *kept, size_t *skipped) {
    core::Plan plan;
    if (!planByHead(lends, reference, referenceLength, plan))
        return planLentAnyLength(lends, reference, referenceLength, kept, skipped);
    return parts(plan, reference, kept, skipped);
}

void absoluteURLPlanLentMany(const absoluteURLLends *lends, const char *text, const size_t *lengths,
                             size_t count, size_t *plans) {
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t *plan = plans + 3 * i;
        plan[0] = static_cast<std::size_t>(
            absoluteURLPlanLent(lends, text, lengths[i], &plan[1], &plan[2]));
        if (lengths[i] != 0) // a batch of empty references may have no text at all
            text += lengths[i];
    }
}

absoluteURLStatus absoluteURLPlanLentPrefix(const absoluteURLLends *lends, const char *prefix,
                                            size_t prefixLength, size_t referenceLength,
                                            size_t *kept, size_t *skipped) {
    const std::size_t readable = prefixLength < referenceLength ? prefixLength : referenceLength;
    const core::Reference reference = core::readReference(prefix, readable);
    if (readable < referenceLength && reference.extent > readable) {
        *kept = *skipped = 0;
        return ABSOLUTE_URL_UNSETTLED;
    }
    return parts(core::plan(reference, prefix, referenceLength, nullptr, *lends), prefix, kept,
                 skipped);
}
