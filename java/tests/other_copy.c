/* SPDX-License-Identifier: MIT */
/*
 * Another copy of the library's plan functions, loaded ahead of the jar's
 * (LD_PRELOAD), as a program that embeds a JVM and links another version
 * of the library holds one: each answers that the base has no host. The
 * jar's library must keep calling its own.
 */
#include <stddef.h>

#include "absolute_url.h"

static absoluteURLStatus wrong(size_t *kept, size_t *skipped) {
    *kept = 0;
    *skipped = 0;
    return ABSOLUTE_URL_NO_HOST;
}

absoluteURLStatus absoluteURLPlan(const char *reference, size_t referenceLength, const char *base,
                                  size_t baseLength, size_t *kept, size_t *skipped) {
    (void)reference;
    (void)referenceLength;
    (void)base;
    (void)baseLength;
    return wrong(kept, skipped);
}

absoluteURLStatus absoluteURLPlanPrepared(const absoluteURLBase *prepared, const char *reference,
                                          size_t referenceLength, size_t *kept, size_t *skipped) {
    (void)prepared;
    (void)reference;
    (void)referenceLength;
    return wrong(kept, skipped);
}

absoluteURLStatus absoluteURLPlanPreparedPrefix(const absoluteURLBase *prepared, const char *prefix,
                                                size_t prefixLength, size_t referenceLength,
                                                size_t *kept, size_t *skipped) {
    (void)prepared;
    (void)prefix;
    (void)prefixLength;
    (void)referenceLength;
    return wrong(kept, skipped);
}
