// SPDX-License-Identifier: MIT
// The status-returning forms: each is the shared splice, planned and then
// delivered, with nothing printed.
#include "absolute_url.h"

#include "splice.h"

namespace {

CORE_INLINE core::Plan planOneShot(const char *reference, std::size_t length, const char *base,
                                   std::size_t baseLength) {
    return core::plan(core::readReference(reference, length), reference, length, base,
                      core::BoundedText{base, base + baseLength});
}

CORE_INLINE core::Plan planPrepared(const absoluteURLBase *prepared, const char *reference,
                                    std::size_t length) {
    return core::plan(core::readReference(reference, length), reference, length, prepared->text_,
                      *prepared);
}

// The short path against a prepared base: most references are settled by
// their first kHead bytes, with no call and so no registers to save. It
// answers false, and leaves the reference to the general path, when they do
// not settle it (a longer run of letters, for the block scan).
CORE_INLINE bool readShort(const char *reference, std::size_t length, core::Reference &read) {
    const std::size_t letters = core::headLetters(reference, length);
    if (CORE_COMPACT || CORE_UNLIKELY(letters >= core::kHead))
        return false;
    read = core::readReference(reference, length, letters);
    return true;
}

CORE_INLINE bool planShort(const absoluteURLBase *prepared, const char *reference,
                           std::size_t length, core::Plan &plan) {
    core::Reference read;
    if (!readShort(reference, length, read))
        return false;
    plan = core::plan(read, reference, length, prepared->text_, *prepared);
    return true;
}

// As planShort, for an answer whose parts are each under kShortCopy bytes;
// false for any other, and where the base cannot lend (kCannotLend is no
// short part). Built here so that its status is known to be ABSOLUTE_URL_OK:
// "prepared base, into a buffer" takes 86.7 instructions so, 90.1 through
// core::plan (4%).
CORE_INLINE bool planShortAnswer(const absoluteURLBase *prepared, const char *reference,
                                 std::size_t length, core::Plan &plan) {
    core::Reference read;
    if (!readShort(reference, length, read))
        return false;
    const std::size_t kept = core::lend(*prepared, read.need);
    // The reference's part is no longer than the reference, tested instead.
    static_assert((core::kShortCopy & (core::kShortCopy - 1)) == 0, "one test for both parts");
    if (CORE_UNLIKELY((kept | length) >= core::kShortCopy))
        return false;
    plan = {ABSOLUTE_URL_OK, prepared->text_, kept, reference + read.colons, length - read.colons};
    return true;
}

// A prepared base into a buffer, for references and answers of any length.
CORE_NOINLINE absoluteURLStatus preparedIntoAnyLength(const absoluteURLBase *prepared, char *buffer,
                                                      std::size_t size, std::size_t *answer,
                                                      const char *reference, std::size_t length) {
    return core::deliverInto(planPrepared(prepared, reference, length), buffer, size, answer);
}

// A prepared base into new storage, for references and answers of any length.
CORE_NOINLINE absoluteURLStatus preparedAnyLength(const absoluteURLBase *prepared,
                                                  const char *reference, std::size_t length,
                                                  char **result) {
    return core::deliverNew(planPrepared(prepared, reference, length), result);
}

// The parts of a planned answer, as the plan forms give them.
CORE_INLINE absoluteURLStatus parts(const core::Plan &plan, const char *reference,
                                    std::size_t *kept, std::size_t *skipped) {
    *kept = plan.kept;
    *skipped = plan.status == ABSOLUTE_URL_OK ? static_cast<std::size_t>(plan.rest - reference) : 0;
    return plan.status;
}

// The plan form against a prepared base, for references of any length.
CORE_NOINLINE absoluteURLStatus planPreparedAnyLength(const absoluteURLBase *prepared,
                                                      const char *reference, std::size_t length,
                                                      std::size_t *kept, std::size_t *skipped) {
    return parts(planPrepared(prepared, reference, length), reference, kept, skipped);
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
    if (!planShortAnswer(prepared, reference, referenceLength, plan))
        return preparedAnyLength(prepared, reference, referenceLength, result);
    return core::deliverNew<true>(plan, result);
}

// Most answers are short, too: their copies need no call either.
absoluteURLStatus absoluteURLResolvePreparedInto(const absoluteURLBase *prepared, char *buffer,
                                                 size_t size, size_t *length, const char *reference,
                                                 size_t referenceLength) {
    core::Plan plan;
    if (!planShortAnswer(prepared, reference, referenceLength, plan))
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
    core::Plan plan;
    if (!planShort(prepared, reference, referenceLength, plan))
        return planPreparedAnyLength(prepared, reference, referenceLength, kept, skipped);
    return parts(plan, reference, kept, skipped);
}

absoluteURLStatus absoluteURLPlanPreparedPrefix(const absoluteURLBase *prepared, const char *prefix,
                                                size_t prefixLength, size_t referenceLength,
                                                size_t *kept, size_t *skipped) {
    const std::size_t readable = prefixLength < referenceLength ? prefixLength : referenceLength;
    const core::Reference reference = core::readReference(prefix, readable);
    if (readable < referenceLength && reference.extent > readable) {
        *kept = *skipped = 0;
        return ABSOLUTE_URL_UNSETTLED;
    }
    return parts(core::plan(reference, prefix, referenceLength, prepared->text_, *prepared), prefix,
                 kept, skipped);
}
