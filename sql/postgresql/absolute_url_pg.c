/* SPDX-License-Identifier: MIT */
/*
 * absolute_url for PostgreSQL: absolute_url(reference, base [, fallback]) for
 * text and for bytea, over the library's plan form (each row is its own
 * base, so only the part the reference needs is looked for).
 *
 * Text is spliced as the bytes the server holds, whatever the server
 * encoding: every server encoding is a superset of ASCII in which no byte of
 * a multibyte character is an ASCII byte, and the splice cuts only at ASCII
 * bytes (the colons of a reference, a base's '/', ':' and '?'), so an answer
 * made of valid text is valid text in the same encoding.
 */
#include "postgres.h"

#include "fmgr.h"
#include "mb/pg_wchar.h"
#include "utils/memutils.h"

#include "absolute_url.h"

PG_MODULE_MAGIC;

/*
 * Raises the error for a reference that its base cannot serve, the library's
 * message: bounded whatever the reference's length, made without copying it,
 * and one line of valid UTF-8 whatever its bytes. The name shows the bytes
 * the server holds, text in its encoding or bytea, each byte that does not
 * read as part of a printable UTF-8 character written \xHH. That is valid
 * text in a UTF8 database, in SQL_ASCII (passed on unconverted) and in every
 * single-byte encoding, where the bytes shown as they stand are the
 * reference's own characters. In a multibyte encoding of another kind the
 * UTF-8 reading may cut the server's characters: a message that is not valid
 * there names the reference by its length alone.
 */
static void reportUnlent(absoluteURLStatus status, const char *reference, size_t length) {
    char message[ABSOLUTE_URL_MESSAGE_SIZE];
    size_t messageLength =
        absoluteURLMessage(message, sizeof message, status, reference, length, length);
    if (GetDatabaseEncoding() != PG_UTF8 && !pg_verifymbstr(message, (int)messageLength, true))
        absoluteURLMessage(message, sizeof message, status, reference, 0, length);
    ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg_internal("%s", message),
                    errhint("Call absolute_url with fallback => true to have the reference "
                            "itself instead.")));
}

/* The answer for both types. */
static Datum resolve(FunctionCallInfo fcinfo) {
    struct varlena *reference = PG_GETARG_VARLENA_PP(0);
    struct varlena *base = PG_GETARG_VARLENA_PP(1);
    const char *referenceText = VARDATA_ANY(reference);
    size_t referenceLength = VARSIZE_ANY_EXHDR(reference);
    size_t kept, skipped, tail;
    absoluteURLStatus status;
    struct varlena *answer;

    status = absoluteURLPlan(referenceText, referenceLength, VARDATA_ANY(base),
                             VARSIZE_ANY_EXHDR(base), &kept, &skipped);
    if (status != ABSOLUTE_URL_OK) {
        if (PG_NARGS() == 3 && PG_GETARG_BOOL(2))
            PG_RETURN_POINTER(reference);
        reportUnlent(status, referenceText, referenceLength);
    }

    /* The planned parts: the base's kept prefix, then the reference from
     * its first byte after the colons at its start; a value holds at most
     * MaxAllocSize bytes, its header included. */
    tail = referenceLength - skipped;
    if (kept + tail > MaxAllocSize - VARHDRSZ)
        ereport(ERROR, (errcode(ERRCODE_PROGRAM_LIMIT_EXCEEDED),
                        errmsg("the answer would be longer than a value can be")));
    answer = (struct varlena *)palloc(VARHDRSZ + kept + tail);
    SET_VARSIZE(answer, VARHDRSZ + kept + tail);
    memcpy(VARDATA(answer), VARDATA_ANY(base), kept);
    memcpy(VARDATA(answer) + kept, referenceText + skipped, tail);
    PG_RETURN_POINTER(answer);
}

PG_FUNCTION_INFO_V1(absolute_url_text);
Datum absolute_url_text(PG_FUNCTION_ARGS) { return resolve(fcinfo); }

PG_FUNCTION_INFO_V1(absolute_url_bytea);
Datum absolute_url_bytea(PG_FUNCTION_ARGS) { return resolve(fcinfo); }
