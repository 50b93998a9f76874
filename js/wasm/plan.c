/* SPDX-License-Identifier: MIT */
/*
 * Plan forms shaped for the JavaScript layer's crossings, WebAssembly build
 * only. Each answers what absoluteURLPlanPreparedPrefix or
 * absoluteURLPlanPrepared answers, unchanged; only the way the references
 * come in and the plans go out differs.
 */
#include <string.h>

#include "absolute_url.h"

absoluteURLStatus absoluteURLPlanPreparedHead(const absoluteURLBase *prepared, unsigned first,
                                              unsigned second, unsigned third, size_t urlLength,
                                              size_t *plan);
void absoluteURLPlanPreparedMany(const absoluteURLBase *prepared, const char *text,
                                 const size_t *lengths, size_t count, size_t *plans);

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

/*
 * The plans of `count` references laid end to end in `text`, `lengths[i]`
 * bytes each, in one crossing: the status, kept and skipped of the i-th in
 * plans[3i], plans[3i + 1] and plans[3i + 2].
 */
void absoluteURLPlanPreparedMany(const absoluteURLBase *prepared, const char *text,
                                 const size_t *lengths, size_t count, size_t *plans) {
    for (size_t i = 0; i < count; i++) {
        size_t *plan = plans + 3 * i;
        plan[0] = (size_t)absoluteURLPlanPrepared(prepared, text, lengths[i], &plan[1], &plan[2]);
        text += lengths[i];
    }
}
