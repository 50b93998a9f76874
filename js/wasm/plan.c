/* SPDX-License-Identifier: MIT */
/*
 * The plan forms shaped for the JavaScript layer's crossings, WebAssembly
 * build only. A Base of the layer keeps its text and what it lends in
 * JavaScript and holds no module memory: what it lends crosses as the three
 * words of absoluteURLLends, and a string reference's head as three words
 * more, so that a call stores nothing into module memory; the plan comes
 * back in the call's answer. Each answers what absoluteURLPlanLentPrefix
 * answers, unchanged; the layer's other crossings are the library's own
 * forms (absoluteURLPrepareLends, absoluteURLPlanLent, absoluteURLPlanLentMany).
 */
#include <string.h>

#include "absolute_url.h"

_Static_assert(sizeof(absoluteURLLends) == 3 * sizeof(size_t),
               "what a base lends crosses as three words");

/* A plan in one number: kept * 16 + skipped when the base serves the
 * reference, else minus its status. */
int absoluteURLPlanLentHead(size_t scheme, size_t host, size_t directory, unsigned first,
                            unsigned second, unsigned third, size_t urlLength);

/*
 * The plan of a reference from its first twelve bytes passed as three words,
 * against what a base lends, passed as three words too. A settled head has
 * fewer than 16 leading colons to skip; a kept prefix too long to share a
 * word with them (2^27 bytes or more) is answered as unsettled, so that the
 * layer asks again by the whole reference.
 */
int absoluteURLPlanLentHead(size_t scheme, size_t host, size_t directory, unsigned first,
                            unsigned second, unsigned third, size_t urlLength) {
    const size_t words[3] = {scheme, host, directory};
    absoluteURLLends lends;
    memcpy(&lends, words, sizeof lends);
    /* WebAssembly is little-endian: a word's low byte is the first of its four. */
    const unsigned head[3] = {first, second, third};
    size_t kept, skipped;
    const absoluteURLStatus status =
        absoluteURLPlanLentPrefix(&lends, (const char *)head, sizeof head, urlLength, &kept, &skipped);
    if (status != ABSOLUTE_URL_OK)
        return -(int)status;
    if (kept >= (size_t)1 << 27)
        return -(int)ABSOLUTE_URL_UNSETTLED;
    return (int)(kept * 16 + skipped);
}
