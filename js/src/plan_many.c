/* SPDX-License-Identifier: MIT */
/*
 * For the JavaScript layer: many references planned against one prepared
 * base in one call into the module, each from the image of its first `head`
 * bytes, so that a list crosses once. Built into the WebAssembly module only.
 */
#include <stddef.h>

#include "absolute_url.h"

/* Plans reference i, whose first min(lengths[i], head) bytes stand at
 * heads + i * head, into plans[3 * i] (the status), plans[3 * i + 1] (the
 * kept bytes of the base) and plans[3 * i + 2] (the skipped bytes of the
 * reference). A status of ABSOLUTE_URL_TOO_SMALL asks for the whole image. */
__attribute__((visibility("default"))) void
absoluteURLPlanPreparedMany(const absoluteURLBase *prepared, const char *heads, size_t head,
                            const size_t *lengths, size_t count, size_t *plans) {
    size_t i;
    for (i = 0; i < count; ++i) {
        const size_t length = lengths[i];
        plans[3 * i] = (size_t)absoluteURLPlanPreparedPrefix(prepared, heads + i * head,
                                                             length < head ? length : head, length,
                                                             &plans[3 * i + 1], &plans[3 * i + 2]);
    }
}
