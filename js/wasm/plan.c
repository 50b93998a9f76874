/* SPDX-License-Identifier: MIT */
/*
 * A plan form shaped for the JavaScript layer's crossings, WebAssembly build
 * only: it answers what absoluteURLPlanLentPrefix answers, unchanged; only
 * the way the reference's head comes in and the plan goes out differ. A Base
 * of the layer keeps its text and what it lends in JavaScript and holds no
 * module memory; the layer puts what the base lends in one place of module
 * memory when another base is asked. The layer's other crossings are the
 * library's own forms (absoluteURLPrepareLends, absoluteURLPlanLent,
 * absoluteURLPlanLentMany).
 */
#include "absolute_url.h"

int absoluteURLPlanLentHead(const absoluteURLLends *lends, unsigned first, unsigned second,
                            unsigned third, size_t urlLength);

/*
 * The plan of a reference from its first twelve bytes passed as three words,
 * so that a string's head crosses in the call's own arguments, with no store
 * into module memory for each code unit; the plan comes back as one number:
 * kept * 16 + skipped when the base serves the reference, else minus its
 * status. A settled head has fewer than 16 leading colons to skip; a kept
 * prefix too long to share a word with them (2^27 bytes or more) is
 * answered as unsettled, so that the layer asks again by the whole reference.
 */
int absoluteURLPlanLentHead(const absoluteURLLends *lends, unsigned first, unsigned second,
                            unsigned third, size_t urlLength) {
    /* WebAssembly is little-endian: a word's low byte is the first of its four. */
    const unsigned head[3] = {first, second, third};
    size_t kept, skipped;
    const absoluteURLStatus status = absoluteURLPlanLentPrefix(
        lends, (const char *)head, sizeof head, urlLength, &kept, &skipped);
    if (status != ABSOLUTE_URL_OK)
        return -(int)status;
    if (kept >= (size_t)1 << 27)
        return -(int)ABSOLUTE_URL_UNSETTLED;
    return (int)(kept * 16 + skipped);
}
