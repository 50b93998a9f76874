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
#include "lib/stringinfo.h"
#include "utils/builtins.h"
#include "utils/memutils.h"
#include "utils/varlena.h"

#include "absolute_url.h"

PG_MODULE_MAGIC;

/* Names the reference in an error's detail: text as a quoted literal,
 * bytea in its hex form, quoted too. */
static char *namedReference(const char *reference, size_t length, bool bytea) {
    if (bytea) {
        StringInfoData hex;
        size_t i;
        initStringInfo(&hex);
        appendStringInfoString(&hex, "'\\x");
        for (i = 0; i < length; i++)
            appendStringInfo(&hex, "%02x", (unsigned char)reference[i]);
        appendStringInfoChar(&hex, '\'');
        return hex.data;
    }
    return quote_literal_cstr(pnstrdup(reference, length));
}

/* The answer for both types; `bytea` says which one is asked for, only for
 * naming the reference. */
static Datum resolve(FunctionCallInfo fcinfo, bool bytea) {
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
        const char *message;
        if (PG_NARGS() == 3 && PG_GETARG_BOOL(2))
            PG_RETURN_POINTER(reference);
        message = status == ABSOLUTE_URL_NO_SCHEME
                      ? "the base has no scheme to lend to the network-path reference"
                  : status == ABSOLUTE_URL_NO_HOST
                      ? "the base has no host to lend to the absolute-path reference"
                      : absoluteURLStatusText(status);
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("%s", message),
                        errdetail("The reference is %s.",
                                  namedReference(referenceText, referenceLength, bytea)),
                        errhint("Call absolute_url with fallback => true to have the reference "
                                "itself instead.")));
    }

    /* The planned parts: the base's kept prefix, then the reference from
     * its first byte after the colons at its start. */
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
Datum absolute_url_text(PG_FUNCTION_ARGS) { return resolve(fcinfo, false); }

PG_FUNCTION_INFO_V1(absolute_url_bytea);
Datum absolute_url_bytea(PG_FUNCTION_ARGS) { return resolve(fcinfo, true); }
