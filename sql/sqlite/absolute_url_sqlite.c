/* SPDX-License-Identifier: MIT */
/*
 * absolute_url for SQLite: a loadable extension that gives
 *
 *   absolute_url(reference, base)
 *   absolute_url(reference, base, fallback)
 *
 * A text reference gets a text answer, a blob reference a blob answer; a NULL
 * argument gives NULL. A base that cannot lend what the reference needs is an
 * SQL error, the library's message naming the reference, or, when fallback is
 * true, the reference itself. An answer longer than the connection's
 * SQLITE_LIMIT_LENGTH is SQLite's own "too big" error, before it is built. The
 * answer is the library's to the byte: text is taken as the
 * UTF-8 bytes SQLite hands over, and the splice looks at ASCII alone.
 *
 * SQLite finds the entry point from the file name: absolute_url.so gives
 * sqlite3_absoluteurl_init, so that ".load ./absolute_url" needs no second
 * argument.
 */
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include <string.h>

#include "absolute_url.h"

#ifndef SQLITE_INNOCUOUS
#define SQLITE_INNOCUOUS 0 /* before 3.31: every function is innocuous */
#endif

#ifdef _WIN32
#define ABSOLUTE_URL_SQLITE_ENTRY __declspec(dllexport)
#else
#define ABSOLUTE_URL_SQLITE_ENTRY __attribute__((visibility("default")))
#endif

/* Answers up to this long are built on the stack, then copied by SQLite into
 * the result's own storage, which it reuses from row to row: cheaper than one
 * sqlite3_malloc64 an answer that SQLite then owns and frees, as
 * sql/sqlite/bench.sql shows. */
enum { STACK_ANSWER = 256 };

/* The bytes of an argument: a blob's own, anything else as UTF-8 text. */
static const char *argumentBytes(sqlite3_value *value, size_t *length) {
    const char *bytes;
    if (sqlite3_value_type(value) == SQLITE_BLOB)
        bytes = (const char *)sqlite3_value_blob(value);
    else
        bytes = (const char *)sqlite3_value_text(value);
    /* Asked after the bytes, so that it counts the form just made. */
    *length = (size_t)sqlite3_value_bytes(value);
    return bytes;
}

/* Sets the error for a reference that its base cannot serve: the library's
 * message, bounded and one line of valid UTF-8 whatever the reference holds,
 * made on the stack, so that a long reference is an ordinary SQL error,
 * never an out-of-memory one that would roll back the transaction. */
static void reportUnlent(sqlite3_context *context, absoluteURLStatus status, const char *reference,
                         size_t length) {
    char message[ABSOLUTE_URL_MESSAGE_SIZE];
    absoluteURLMessage(message, sizeof message, status, reference, length, length);
    sqlite3_result_error(context, message, -1);
}

/* Whether an answer of `length` bytes is longer than the connection takes,
 * asked before it is built. */
static int tooLong(sqlite3_context *context, size_t length) {
    int limit = sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LENGTH, -1);
    return (sqlite3_uint64)length > (sqlite3_uint64)limit;
}

/* Hands the answer to SQLite as the reference's kind of value; `owned` is
 * released by SQLite, anything else is copied. */
static void deliver(sqlite3_context *context, int blob, const char *answer, size_t length,
                    int owned) {
    void (*release)(void *) = owned ? sqlite3_free : SQLITE_TRANSIENT;
    if (blob)
        sqlite3_result_blob64(context, answer, (sqlite3_uint64)length, release);
    else
        sqlite3_result_text64(context, answer, (sqlite3_uint64)length, release, SQLITE_UTF8);
}

static void absoluteURLFunction(sqlite3_context *context, int argc, sqlite3_value **argv) {
    const char *reference, *base;
    size_t referenceLength, baseLength, length;
    char stack[STACK_ANSWER];
    char *answer;
    absoluteURLStatus status;
    int i, blob;

    for (i = 0; i < argc; i++)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return; /* NULL in, NULL out */
    blob = sqlite3_value_type(argv[0]) == SQLITE_BLOB;
    reference = argumentBytes(argv[0], &referenceLength);
    base = argumentBytes(argv[1], &baseLength);
    /* A text conversion that failed leaves NULL with a length. */
    if ((reference == NULL && referenceLength > 0) || (base == NULL && baseLength > 0)) {
        sqlite3_result_error_nomem(context);
        return;
    }

    /* Each row brings its own base: the one-shot form looks for only the
     * part of it that the reference needs. */
    status = absoluteURLResolveInto(stack, sizeof stack, &length, reference, referenceLength, base,
                                    baseLength);
    switch (status) {
    case ABSOLUTE_URL_OK:
        deliver(context, blob, stack, length, 0);
        return;
    case ABSOLUTE_URL_TOO_SMALL:
        if (tooLong(context, length)) {
            sqlite3_result_error_toobig(context);
            return;
        }
        answer = (char *)sqlite3_malloc64((sqlite3_uint64)length + 1);
        if (answer == NULL) {
            sqlite3_result_error_nomem(context);
            return;
        }
        absoluteURLResolveInto(answer, length + 1, NULL, reference, referenceLength, base,
                               baseLength);
        deliver(context, blob, answer, length, 1);
        return;
    case ABSOLUTE_URL_NO_SCHEME:
    case ABSOLUTE_URL_NO_HOST:
        /* True as SQLite takes a condition: any number but 0, a text or
         * blob by the number it starts with. */
        if (argc == 3 && sqlite3_value_double(argv[2]) != 0.0) {
            /* The reference unchanged; not its value itself, which may be
             * an integer or a real made text above. */
            deliver(context, blob, reference == NULL ? "" : reference, referenceLength, 0);
            return;
        }
        reportUnlent(context, status, reference == NULL ? "" : reference, referenceLength);
        return;
    default:
        reportUnlent(context, status, "", 0);
        return;
    }
}

ABSOLUTE_URL_SQLITE_ENTRY int sqlite3_absoluteurl_init(sqlite3 *db, char **errorMessage,
                                                       const sqlite3_api_routines *api) {
    /* Pure, and safe wherever untrusted SQL may reach it: in views,
     * triggers, indexes and generated columns. */
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    int arity, result = SQLITE_OK;
    (void)errorMessage;
    SQLITE_EXTENSION_INIT2(api);
    for (arity = 2; arity <= 3 && result == SQLITE_OK; arity++)
        result = sqlite3_create_function_v2(db, "absolute_url", arity, flags, NULL,
                                            absoluteURLFunction, NULL, NULL, NULL);
    return result;
}
