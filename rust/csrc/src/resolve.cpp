// SPDX-License-Identifier: MIT
// The status-returning forms: each is the shared splice, planned and then
// delivered, with nothing printed.
#include "absolute_url.h"

#include "splice.h"

namespace {

SPLICE_INLINE core::Plan planOneShot(const char *url, std::size_t urlLength, const char *base,
                                     std::size_t baseLength) {
    return core::plan(url, urlLength, base, core::BoundedText{base, base + baseLength});
}

SPLICE_INLINE core::Plan planPrepared(const absoluteURLBase *prepared, const char *url,
                                      std::size_t urlLength) {
    return core::plan(url, urlLength, prepared->text_, *prepared);
}

// The short path against a prepared base: most references are classified by
// their first eight bytes, with no call and so no registers to save. It
// answers false, and leaves the reference to the general path, when they do
// not settle it (a longer run of letters, for the block scan).
SPLICE_INLINE bool readShort(const char *url, std::size_t urlLength, core::Reference &reference) {
    const std::size_t letters = core::leadingLetters<true>(url, urlLength);
    if (CORE_COMPACT || SPLICE_UNLIKELY(letters >= core::kShortRun))
        return false;
    reference = core::readReference(url, urlLength, letters);
    return true;
}

SPLICE_INLINE bool planShort(const absoluteURLBase *prepared, const char *url,
                             std::size_t urlLength, core::Plan &plan) {
    core::Reference reference;
    if (!readShort(url, urlLength, reference))
        return false;
    plan = core::planFor(reference, url, urlLength, prepared->text_, *prepared);
    return true;
}

// As planShort, for a reference and a kept part each shorter than
// kShortCopy, which write<true> copies without a call; false for any other,
// and where the base cannot lend (kCannotLend is no short part).
SPLICE_INLINE bool planShortAnswer(const absoluteURLBase *prepared, const char *url,
                                   std::size_t urlLength, core::Plan &plan) {
    core::Reference reference;
    if (!readShort(url, urlLength, reference))
        return false;
    const std::size_t kept = core::lend(*prepared, reference.need);
    // The reference's part is no longer than the reference, tested instead.
    static_assert((core::kShortCopy & (core::kShortCopy - 1)) == 0, "one test for both parts");
    if (SPLICE_UNLIKELY((kept | urlLength) >= core::kShortCopy))
        return false;
    plan = {ABSOLUTE_URL_OK, prepared->text_, kept, url + reference.colons,
            urlLength - reference.colons};
    return true;
}

// A prepared base into a buffer, for references and answers of any length.
SPLICE_NOINLINE absoluteURLStatus preparedIntoAnyLength(const absoluteURLBase *prepared,
                                                        char *buffer, std::size_t size,
                                                        std::size_t *length, const char *url,
                                                        std::size_t urlLength) {
    return core::deliverInto(planPrepared(prepared, url, urlLength), buffer, size, length);
}

// A prepared base into new storage, for references and answers of any length.
SPLICE_NOINLINE absoluteURLStatus preparedAnyLength(const absoluteURLBase *prepared,
                                                    const char *url, std::size_t urlLength,
                                                    char **result) {
    return core::deliverNew(planPrepared(prepared, url, urlLength), result);
}

// The parts of a planned answer, as the plan forms give them.
SPLICE_INLINE absoluteURLStatus parts(const core::Plan &plan, const char *url, std::size_t *kept,
                                      std::size_t *skipped) {
    *kept = plan.kept;
    *skipped = plan.status == ABSOLUTE_URL_OK ? static_cast<std::size_t>(plan.rest - url) : 0;
    return plan.status;
}

// The plan form against a prepared base, for references of any length.
SPLICE_NOINLINE absoluteURLStatus planPreparedAnyLength(const absoluteURLBase *prepared,
                                                        const char *url, std::size_t urlLength,
                                                        std::size_t *kept, std::size_t *skipped) {
    return parts(planPrepared(prepared, url, urlLength), url, kept, skipped);
}

} // namespace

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
    }
    return "unknown status";
}

absoluteURLStatus absoluteURLResolve(const char *url, size_t urlLength, const char *base,
                                     size_t baseLength, char **result) {
    return core::deliverNew(planOneShot(url, urlLength, base, baseLength), result);
}

absoluteURLStatus absoluteURLResolveInto(char *buffer, size_t size, size_t *length, const char *url,
                                         size_t urlLength, const char *base, size_t baseLength) {
    return core::deliverInto(planOneShot(url, urlLength, base, baseLength), buffer, size, length);
}

void absoluteURLPrepareBase(absoluteURLBase *prepared, const char *base, size_t baseLength) {
    core::prepare(*prepared, base, baseLength);
}

absoluteURLStatus absoluteURLResolvePrepared(const absoluteURLBase *prepared, const char *url,
                                             size_t urlLength, char **result) {
    core::Plan plan;
    if (!planShortAnswer(prepared, url, urlLength, plan))
        return preparedAnyLength(prepared, url, urlLength, result);
    return core::deliverNew<true>(plan, result);
}

// Most answers are short, too: their copies need no call either.
absoluteURLStatus absoluteURLResolvePreparedInto(const absoluteURLBase *prepared, char *buffer,
                                                 size_t size, size_t *length, const char *url,
                                                 size_t urlLength) {
    core::Plan plan;
    if (!planShortAnswer(prepared, url, urlLength, plan))
        return preparedIntoAnyLength(prepared, buffer, size, length, url, urlLength);
    return core::deliverInto<true>(plan, buffer, size, length);
}

absoluteURLStatus absoluteURLPlan(const char *url, size_t urlLength, const char *base,
                                  size_t baseLength, size_t *kept, size_t *skipped) {
    return parts(planOneShot(url, urlLength, base, baseLength), url, kept, skipped);
}

absoluteURLStatus absoluteURLPlanPrepared(const absoluteURLBase *prepared, const char *url,
                                          size_t urlLength, size_t *kept, size_t *skipped) {
    core::Plan plan;
    if (!planShort(prepared, url, urlLength, plan))
        return planPreparedAnyLength(prepared, url, urlLength, kept, skipped);
    return parts(plan, url, kept, skipped);
}

absoluteURLStatus absoluteURLPlanPreparedPrefix(const absoluteURLBase *prepared, const char *prefix,
                                                size_t prefixLength, size_t urlLength, size_t *kept,
                                                size_t *skipped) {
    const std::size_t readable = prefixLength < urlLength ? prefixLength : urlLength;
    const core::Reference reference = core::readReference(prefix, readable);
    if (readable < urlLength && reference.extent > readable) {
        *kept = 0;
        *skipped = 0;
        return ABSOLUTE_URL_TOO_SMALL;
    }
    return parts(core::planFor(reference, prefix, urlLength, prepared->text_, *prepared), prefix,
                 kept, skipped);
}
