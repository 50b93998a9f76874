/* SPDX-License-Identifier: MIT */
/*
 * absolute_url: makes a reference found in a document usable on its own by
 * putting in front of it the part of the document's base URL that it leaves
 * out (the scheme, the scheme and host, or the directory).
 *
 * It splices text and nothing more: no removal of "." and ".." segments, no
 * percent-decoding or -encoding, no case folding, no fragment handling, no
 * treatment of backslashes or blanks, no validation of host or port.
 *
 * What is kept of the base, by the kind of reference:
 *   "scheme://..." (letters alone before the first "://")  nothing: a copy
 *   "//host/..."                                           the scheme and its ':'
 *   "/path"                                                the scheme and host
 *   anything else                                          the directory: up to the
 *                                                          last '/' before the first '?'
 * Colons at the start of a reference are dropped from the join.
 */
#ifndef ABSOLUTE_URL_H
#define ABSOLUTE_URL_H

#include <stddef.h>

#include "absolute_url_version.h"

/* The symbols a shared build exports; a user of the shared library on
 * Windows is built with ABSOLUTE_URL_SHARED defined (CMake and pkg-config
 * say so). */
#if defined(_WIN32) && defined(ABSOLUTE_URL_SHARED)
#ifdef ABSOLUTE_URL_BUILDING
#define ABSOLUTE_URL_API __declspec(dllexport)
#else
#define ABSOLUTE_URL_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define ABSOLUTE_URL_API __attribute__((visibility("default")))
#else
#define ABSOLUTE_URL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version, "MAJOR.MINOR.PATCH", as ABSOLUTE_URL_VERSION was
 * when it was built; static storage. A program compares it with the
 * ABSOLUTE_URL_VERSION it was built against. */
ABSOLUTE_URL_API const char *absoluteURLVersion(void);

/*
 * Resolves the reference `url` against the base URL `base`; both must be
 * non-null NUL-terminated byte strings, and neither is changed or kept.
 *
 * Returns a new string that the caller owns and releases with free(): the
 * kept prefix of `base` followed by `url` less the colons at its start, or an
 * unchanged copy of `url` when it is scheme-qualified ("http://...") or when
 * the base cannot supply what it needs. Returns NULL only when even that copy
 * cannot be allocated.
 *
 * Failures are not reported to the caller: an unusable base or a failed
 * allocation prints one Japanese diagnostic line on standard output, in the
 * narrow encoding in force, and the answer is the copy of `url`. Programs
 * that embed the resolver use the status-returning forms below instead.
 */
ABSOLUTE_URL_API char *absoluteURL(const char *url, const char *base);

/*
 * The status-returning forms
 * --------------------------
 * They give exactly absoluteURL's answer where absoluteURL prints nothing,
 * and a status where it would print that the base lacks a scheme or a host.
 * They never write to standard output or standard error, keep no state
 * between calls, and may be called from many threads at once.
 *
 * Texts are given as pointer + length. A NUL byte inside a given length is an
 * ordinary byte (not a letter, not ':', '/' or '?') and is copied as it
 * stands. A pointer may be NULL only when its length is 0.
 *
 * The buffer rule, for every ...Into form:
 *   - `*length` (when `length` is not NULL) receives the answer's length,
 *     without its terminating NUL, on ABSOLUTE_URL_OK and on
 *     ABSOLUTE_URL_TOO_SMALL, and 0 on every other status;
 *   - the answer and its NUL are written only when they fit, that is when
 *     size >= answer length + 1; otherwise the status is
 *     ABSOLUTE_URL_TOO_SMALL and, when size > 0, the buffer holds an empty
 *     string: never a cut answer;
 *   - a base that cannot lend what the reference needs gives its status
 *     (ABSOLUTE_URL_NO_SCHEME or ABSOLUTE_URL_NO_HOST) whatever the size;
 *   - nothing is written at or past buffer + size, and no heap storage is
 *     requested;
 *   - `buffer` may be NULL when `size` is 0: a measuring call, after which a
 *     buffer of *length + 1 bytes holds the answer;
 *   - `buffer` must not overlap the reference or the base.
 *
 * Sizing exactly, then filling:
 *
 *     size_t length;
 *     if (absoluteURLResolveInto(NULL, 0, &length, reference, referenceLength, base,
 *                                baseLength) == ABSOLUTE_URL_TOO_SMALL) {
 *         char *answer = malloc(length + 1);
 *         if (answer != NULL)
 *             absoluteURLResolveInto(answer, length + 1, NULL, reference, referenceLength,
 *                                    base, baseLength);
 *     }
 */

typedef enum absoluteURLStatus {
    ABSOLUTE_URL_OK = 0,
    ABSOLUTE_URL_NO_SCHEME = 1, /* a network-path reference; the base has no scheme to lend */
    ABSOLUTE_URL_NO_HOST = 2,   /* an absolute-path reference; the base has no host to lend */
    ABSOLUTE_URL_NO_MEMORY = 3,
    ABSOLUTE_URL_TOO_SMALL = 4, /* the caller's buffer cannot hold the answer */
    ABSOLUTE_URL_UNSETTLED = 5  /* the prefix given does not settle the reference */
} absoluteURLStatus;

/* A short English text naming `status`; static storage, never NULL (a value
 * outside the enumeration is named as unknown). */
ABSOLUTE_URL_API const char *absoluteURLStatusText(absoluteURLStatus status);

/*
 * Whether the splice serves `reference` as a browser follows it from a page
 * whose address is the base: 1 for a relative path, an absolute path or a
 * network path; 0 for a reference that a browser reads otherwise, which a
 * caller leaves as it stands: the empty reference (the page itself), one
 * that starts with '#' or '?' (a place in, or a query of, the page itself),
 * and one that names a scheme as URLs define one (a letter, then letters,
 * digits, '+', '-' or '.', then ':': "mailto:x", "tel:1", "h2://x"). It
 * strips nothing: a caller strips the ASCII blanks a browser strips first.
 */
ABSOLUTE_URL_API int absoluteURLServes(const char *reference, size_t referenceLength);

/* The most bytes of a reference that absoluteURLMessage shows, and room for
 * any message it writes, its NUL included. */
#define ABSOLUTE_URL_MESSAGE_SHOWN 100
#define ABSOLUTE_URL_MESSAGE_SIZE 512

/*
 * The message for a reference that its base cannot serve, the one text every
 * face gives: for ABSOLUTE_URL_NO_SCHEME and ABSOLUTE_URL_NO_HOST what the
 * base lacks and the reference named,
 *
 *     the base has no scheme to lend to the network-path reference "//a"
 *
 * and for any other status its absoluteURLStatusText. It is one line of valid
 * UTF-8 whatever the reference holds, and bounded: the name shows at most the
 * first ABSOLUTE_URL_MESSAGE_SHOWN bytes, cut where a character ends, between
 * double quotes, with '"' and '\' after a backslash and each byte that is not
 * part of a printable character (controls, DEL, C1 controls, U+2028 and
 * U+2029, bytes that are not well-formed UTF-8) as \xHH; a cut name is
 * followed by "..." and the reference's length in bytes:
 *
 *     ... reference "/aaaa...aaaa"... (10485760 bytes)
 *
 * `reference` holds the first `shownLength` bytes of a reference of
 * `referenceLength` bytes: all of them, or, for a caller that converts only
 * the start of a long text, at least ABSOLUTE_URL_MESSAGE_SHOWN + 3. Returns
 * the message's length without its NUL, always below
 * ABSOLUTE_URL_MESSAGE_SIZE; the message and its NUL are written only when
 * size > that length (a buffer of ABSOLUTE_URL_MESSAGE_SIZE bytes always
 * holds it), and otherwise, when size > 0, the buffer holds an empty string.
 * Requests no heap storage.
 */
ABSOLUTE_URL_API size_t absoluteURLMessage(char *buffer, size_t size, absoluteURLStatus status,
                                           const char *reference, size_t shownLength,
                                           size_t referenceLength);

/*
 * Resolves `reference` against `base`. On ABSOLUTE_URL_OK, `*result` is a new
 * NUL-terminated string of the answer, from one heap request of exactly its
 * size, which the caller releases with free(). On every other status
 * (ABSOLUTE_URL_NO_SCHEME, ABSOLUTE_URL_NO_HOST, ABSOLUTE_URL_NO_MEMORY when
 * that request is refused) `*result` is NULL and nothing is kept. `result`
 * must not be NULL. A NUL inside the inputs stays inside the answer, where
 * strlen() stops short of it: such callers size the answer with an ...Into
 * form instead.
 */
ABSOLUTE_URL_API absoluteURLStatus absoluteURLResolve(const char *reference, size_t referenceLength,
                                                      const char *base, size_t baseLength,
                                                      char **result);

/* Resolves `reference` against `base` into the caller's `buffer` of `size` bytes,
 * under the buffer rule above. */
ABSOLUTE_URL_API absoluteURLStatus absoluteURLResolveInto(char *buffer, size_t size, size_t *length,
                                                          const char *reference,
                                                          size_t referenceLength, const char *base,
                                                          size_t baseLength);

/*
 * The answer's parts, without writing it: the first `*kept` bytes of the base
 * followed by the reference from its byte `*skipped` on (after the colons at
 * its start; both 0 for a scheme-qualified reference, which is its own
 * answer). For callers that build the answer in storage of their own, such as
 * a string class. Returns ABSOLUTE_URL_OK, or ABSOLUTE_URL_NO_SCHEME or
 * ABSOLUTE_URL_NO_HOST with both set to 0; `kept` and `skipped` must not be
 * NULL. Requests no heap storage.
 */
ABSOLUTE_URL_API absoluteURLStatus absoluteURLPlan(const char *reference, size_t referenceLength,
                                                   const char *base, size_t baseLength,
                                                   size_t *kept, size_t *skipped);

/*
 * What a base lends to each kind of reference (its scheme, its scheme and
 * host, its directory, or that it has none), found once. It holds lengths
 * alone, no pointer, so a caller may keep it in memory of its own (a
 * garbage-collected heap, say) beside its own copy of the base text; the plan
 * forms below ask nothing more of the base. Its members are private to the
 * library.
 */
typedef struct absoluteURLLends {
    size_t scheme_;    /* private: what each kind of reference keeps of the base */
    size_t host_;      /* private */
    size_t directory_; /* private */
} absoluteURLLends;

/*
 * A base prepared once for many references: what it lends, and the text it
 * lends from. Its members are private to the library.
 *
 * It borrows the base text: the text must stay alive and unchanged for as
 * long as the prepared value is used. Once prepared it is only read, so one
 * prepared base may serve many threads at once.
 */
typedef struct absoluteURLBase {
    const char *text_;       /* private: the borrowed base text */
    absoluteURLLends lends_; /* private */
} absoluteURLBase;

/* Prepares `base` (borrowed, see above) into `*prepared`. Requests no heap
 * storage and cannot fail: a base that lends nothing to some kind of
 * reference is told so by the status of the resolution. */
ABSOLUTE_URL_API void absoluteURLPrepareBase(absoluteURLBase *prepared, const char *base,
                                             size_t baseLength);

/* As absoluteURLResolve, against a prepared base. */
ABSOLUTE_URL_API absoluteURLStatus absoluteURLResolvePrepared(const absoluteURLBase *prepared,
                                                              const char *reference,
                                                              size_t referenceLength,
                                                              char **result);

/* As absoluteURLResolveInto, against a prepared base. */
ABSOLUTE_URL_API absoluteURLStatus absoluteURLResolvePreparedInto(const absoluteURLBase *prepared,
                                                                  char *buffer, size_t size,
                                                                  size_t *length,
                                                                  const char *reference,
                                                                  size_t referenceLength);

/* As absoluteURLPlan, against a prepared base. */
ABSOLUTE_URL_API absoluteURLStatus absoluteURLPlanPrepared(const absoluteURLBase *prepared,
                                                           const char *reference,
                                                           size_t referenceLength, size_t *kept,
                                                           size_t *skipped);

/*
 * The plans of `count` references against one prepared base, in one call, for
 * callers that cross into the library once a batch: the references laid end
 * to end in `text`, the i-th of `lengths[i]` bytes; its status, kept and
 * skipped, as absoluteURLPlanPrepared gives them, go to plans[3 * i],
 * plans[3 * i + 1] and plans[3 * i + 2]. `text` may be NULL when every length
 * is 0. Requests no heap storage.
 */
ABSOLUTE_URL_API void absoluteURLPlanPreparedMany(const absoluteURLBase *prepared, const char *text,
                                                  const size_t *lengths, size_t count,
                                                  size_t *plans);

/*
 * As absoluteURLPlanPrepared, from the first `prefixLength` bytes of a
 * reference of `referenceLength` bytes, for callers that hold (or convert) only
 * the start of it: a few bytes settle most references. Returns
 * ABSOLUTE_URL_UNSETTLED, with both set to 0, when those bytes do not settle
 * it; a call with more of them (all of them always do) then answers. A
 * prefix longer than the reference is read only to `referenceLength` bytes.
 */
ABSOLUTE_URL_API absoluteURLStatus absoluteURLPlanPreparedPrefix(const absoluteURLBase *prepared,
                                                                 const char *prefix,
                                                                 size_t prefixLength,
                                                                 size_t referenceLength,
                                                                 size_t *kept, size_t *skipped);

/*
 * The plan forms from what a base lends alone, for a caller that keeps the
 * base text itself: the answer is the first `*kept` bytes of that text, then
 * the reference from its byte `*skipped` on. Each answers as the prepared
 * form of the same name answers for a base prepared from the same text; none
 * requests heap storage, and none reads the base.
 */

/* Finds what `base` lends into `*lends`; keeps nothing of the text. */
ABSOLUTE_URL_API void absoluteURLPrepareLends(absoluteURLLends *lends, const char *base,
                                              size_t baseLength);

/* As absoluteURLPlanPrepared. */
ABSOLUTE_URL_API absoluteURLStatus absoluteURLPlanLent(const absoluteURLLends *lends,
                                                       const char *reference,
                                                       size_t referenceLength, size_t *kept,
                                                       size_t *skipped);

/* As absoluteURLPlanPreparedMany. */
ABSOLUTE_URL_API void absoluteURLPlanLentMany(const absoluteURLLends *lends, const char *text,
                                              const size_t *lengths, size_t count, size_t *plans);

/* As absoluteURLPlanPreparedPrefix. */
ABSOLUTE_URL_API absoluteURLStatus absoluteURLPlanLentPrefix(const absoluteURLLends *lends,
                                                             const char *prefix,
                                                             size_t prefixLength,
                                                             size_t referenceLength, size_t *kept,
                                                             size_t *skipped);

#ifdef __cplusplus
}
#endif

#endif /* ABSOLUTE_URL_H */
