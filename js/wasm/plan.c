/* SPDX-License-Identifier: MIT */
/*
 * A plan form shaped for the JavaScript layer's crossings, WebAssembly build
 * only: it answers what absoluteURLPlanPreparedPrefix answers, unchanged;
 * only the way the reference's head comes in differs. Batches go through the
 * library's own absoluteURLPlanPreparedMany.
 */
#include <string.h>

#include "absolute_url.h"

absoluteURLStatus absoluteURLPlanPreparedHead(const absoluteURLBase *prepared, unsigned first,
                                              unsigned second, unsigned third, size_t urlLength,
                                              size_t *plan);

/*
 * The plan of a reference from its first twelve bytes passed as three words:
 * a string's head then crosses in the call's own arguments, with no store
 * into module memory for each code unit. Kept and skipped are left in
 * plan[0] and plan[1].
 */
absoluteURLStatus absoluteURLPlanPreparedHead(const absoluteURLBase *prepared, unsigned first,
                                              unsigned second, unsigned third, size_t urlLength,
                                              size_t *plan) {
    /* WebAssembly is little-endian: a word's low byte is the first of its four. */
    const unsigned words[3] = {first, second, third};
    char head[sizeof words];
    memcpy(head, words, sizeof head);
    return absoluteURLPlanPreparedPrefix(prepared, head, sizeof head, urlLength, &plan[0],
                                         &plan[1]);
}
