/* SPDX-License-Identifier: MIT */
/*
 * The R face: absolute_url() over character vectors, raw vectors and lists of
 * raw vectors, through .Call. Every answer is spliced by the C library into
 * one buffer that the call reuses (a raw vector, so that an error or an
 * interrupt leaves nothing behind), against a base prepared once when one
 * base serves every reference, and once a run where a base vector repeats an
 * element, as a crawl's (page, link) rows repeat each page.
 */
#include <limits.h>
#include <stdint.h>
#include <string.h>

#define R_NO_REMAP
#include <R.h>
#include <R_ext/Rdynload.h>
#include <R_ext/Visibility.h>
#include <Rinternals.h>

#include "absolute_url.h"

/* One element of a reference or base vector, as bytes. */
typedef struct {
    const char *text;
    size_t length;
    int missing; /* NA, or NULL in a list */
    int utf8;    /* the bytes are well-formed UTF-8 */
} Text;

static int wellFormedUTF8(const unsigned char *s, size_t n) {
    size_t i = 0;
    /* Most texts are ASCII: eight bytes a step while no byte has its high bit. */
    for (uint64_t word; n - i >= 8; i += 8) {
        memcpy(&word, s + i, 8);
        if (word & UINT64_C(0x8080808080808080))
            break;
    }
    while (i < n) {
        unsigned char c = s[i];
        size_t more;
        unsigned int code;
        if (c < 0x80) {
            i++;
            continue;
        }
        if (c >= 0xc2 && c <= 0xdf) {
            more = 1;
            code = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            more = 2;
            code = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            more = 3;
            code = c & 0x07;
        } else {
            return 0;
        }
        if (n - i <= more)
            return 0;
        for (size_t k = 1; k <= more; k++) {
            if ((s[i + k] & 0xc0) != 0x80)
                return 0;
            code = (code << 6) | (s[i + k] & 0x3f);
        }
        /* overlong forms, surrogates and code points past U+10FFFF */
        if ((more == 2 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) ||
            (more == 3 && (code < 0x10000 || code > 0x10ffff)))
            return 0;
        i += more + 1;
    }
    return 1;
}

static const char *typeName(SEXP x) { return Rf_type2char(TYPEOF(x)); }

/* Element i (recycled) of `x`, which absolute_url() has checked to be a
 * character vector, a raw vector (one text) or a list. A string is taken in
 * UTF-8 (as enc2utf8 gives it), one marked "bytes" as its bytes; the
 * translation's storage is R's, released by the caller's vmaxset. */
static Text element(SEXP x, R_xlen_t i, const char *name) {
    Text t = {NULL, 0, 0, 1};
    SEXP e;
    switch (TYPEOF(x)) {
    case STRSXP:
        e = STRING_ELT(x, i % XLENGTH(x));
        if (e == NA_STRING) {
            t.missing = 1;
            return t;
        }
        t.text = Rf_getCharCE(e) == CE_BYTES ? CHAR(e) : Rf_translateCharUTF8(e);
        t.length = strlen(t.text);
        break;
    case RAWSXP:
        t.text = (const char *)RAW(x);
        t.length = (size_t)XLENGTH(x);
        break;
    default: /* VECSXP */
        e = VECTOR_ELT(x, i % XLENGTH(x));
        if (e == R_NilValue) {
            t.missing = 1;
            return t;
        }
        if (TYPEOF(e) != RAWSXP)
            Rf_error("element %.0f of `%s` is a %s, not a raw vector or NULL",
                     (double)(i % XLENGTH(x)) + 1, name, typeName(e));
        t.text = (const char *)RAW(e);
        t.length = (size_t)XLENGTH(e);
        break;
    }
    t.utf8 = wellFormedUTF8((const unsigned char *)t.text, t.length);
    return t;
}

/* The failure handed back to R, which signals it as a condition: the
 * answer's index (from 1), the status and the library's message. */
static SEXP failure(R_xlen_t i, absoluteURLStatus status, const Text *reference) {
    char message[ABSOLUTE_URL_MESSAGE_SIZE];
    size_t length = absoluteURLMessage(message, sizeof message, status, reference->text,
                                       reference->length, reference->length);
    SEXP out = PROTECT(Rf_allocVector(VECSXP, 3));
    SET_VECTOR_ELT(out, 0, Rf_ScalarReal((double)i + 1));
    SET_VECTOR_ELT(out, 1, Rf_ScalarInteger((int)status));
    SET_VECTOR_ELT(out, 2, Rf_ScalarString(Rf_mkCharLenCE(message, (int)length, CE_UTF8)));
    Rf_setAttrib(out, R_ClassSymbol, Rf_mkString("absolute_url_failure"));
    UNPROTECT(1);
    return out;
}

/*
 * absolute_url(reference, base, fallback, n, raw_out): the n answers, as a
 * character vector (raw_out 0), a raw vector (1) or a list of raw vectors
 * (2); or, for a reference that its base cannot serve when fallback is
 * FALSE, the failure above.
 */
static SEXP resolveAll(SEXP reference, SEXP base, SEXP fallbackArg, SEXP nArg, SEXP rawOutArg) {
    const int fallback = Rf_asLogical(fallbackArg) == TRUE;
    const R_xlen_t n = (R_xlen_t)Rf_asReal(nArg);
    const int rawOut = Rf_asInteger(rawOutArg);
    const int oneBase = TYPEOF(base) == RAWSXP || XLENGTH(base) == 1;

    PROTECT_INDEX bufferIndex;
    SEXP buffer = Rf_allocVector(RAWSXP, 256);
    PROTECT_WITH_INDEX(buffer, &bufferIndex);
    SEXP out = PROTECT(Rf_allocVector(rawOut == 0 ? STRSXP : VECSXP, n));

    absoluteURLBase prepared;
    Text sharedBase = {NULL, 0, 1, 1};
    if (oneBase && n > 0) {
        sharedBase = element(base, 0, "base");
        if (!sharedBase.missing)
            absoluteURLPrepareBase(&prepared, sharedBase.text, sharedBase.length);
    }
    /* The element of a base vector prepared last, while the text it was read
     * as lies in the element itself (not in a translation, which each answer
     * lets go): R keeps one CHARSXP for equal strings, so a page's rows find
     * it. */
    SEXP runElement = NULL;
    Text runBase = {NULL, 0, 1, 1};
    for (R_xlen_t i = 0; i < n; i++) {
        if ((i & 0xffff) == 0xffff)
            R_CheckUserInterrupt();
        const void *vmax = vmaxget();
        const Text ref = element(reference, i, "reference");
        int usePrepared = oneBase;
        Text b = sharedBase;
        if (!oneBase) {
            SEXP e = TYPEOF(base) == STRSXP ? STRING_ELT(base, i % XLENGTH(base))
                                            : VECTOR_ELT(base, i % XLENGTH(base));
            if (e != runElement) {
                runBase = element(base, i, "base");
                const int inElement =
                    !runBase.missing &&
                    (TYPEOF(base) == STRSXP ? runBase.text == CHAR(e) : TYPEOF(e) == RAWSXP);
                runElement = inElement ? e : NULL;
                if (inElement)
                    absoluteURLPrepareBase(&prepared, runBase.text, runBase.length);
            }
            b = runBase;
            usePrepared = runElement != NULL;
        }
        if (ref.missing || b.missing) {
            if (rawOut == 0)
                SET_STRING_ELT(out, i, NA_STRING);
            vmaxset(vmax);
            continue;
        }
        size_t length = 0;
        absoluteURLStatus status;
        for (;;) {
            char *into = (char *)RAW(buffer);
            const size_t size = (size_t)XLENGTH(buffer);
            status = usePrepared ? absoluteURLResolvePreparedInto(&prepared, into, size, &length,
                                                                  ref.text, ref.length)
                                 : absoluteURLResolveInto(into, size, &length, ref.text, ref.length,
                                                          b.text, b.length);
            if (status != ABSOLUTE_URL_TOO_SMALL)
                break;
            /* Room for this answer and twice the last room: few regrowths. */
            size_t room = 2 * size > length + 1 ? 2 * size : length + 1;
            REPROTECT(buffer = Rf_allocVector(RAWSXP, (R_xlen_t)room), bufferIndex);
        }
        const char *answer = (const char *)RAW(buffer);
        if (status == ABSOLUTE_URL_NO_SCHEME || status == ABSOLUTE_URL_NO_HOST) {
            if (!fallback) {
                SEXP failed = failure(i, status, &ref);
                UNPROTECT(2);
                return failed;
            }
            answer = ref.text; /* the reference itself */
            length = ref.length;
            if (rawOut == 0 && TYPEOF(reference) == STRSXP) {
                SET_STRING_ELT(out, i, STRING_ELT(reference, i % XLENGTH(reference)));
                vmaxset(vmax);
                continue;
            }
        } else if (status != ABSOLUTE_URL_OK) {
            Rf_error("%s", absoluteURLStatusText(status));
        }
        if (rawOut == 0) {
            if (length > INT_MAX)
                Rf_error("answer %.0f is %.0f bytes, more than an R string holds", (double)i + 1,
                         (double)length);
            /* The splice cuts at ASCII bytes alone: an answer of UTF-8 parts is UTF-8. */
            SET_STRING_ELT(
                out, i,
                Rf_mkCharLenCE(answer, (int)length, ref.utf8 && b.utf8 ? CE_UTF8 : CE_BYTES));
        } else {
            SEXP bytes = Rf_allocVector(RAWSXP, (R_xlen_t)length);
            if (length > 0)
                memcpy(RAW(bytes), answer, length);
            SET_VECTOR_ELT(out, i, bytes);
        }
        vmaxset(vmax);
    }
    UNPROTECT(2);
    return out;
}

/* serves(): the library's rule for each element; it decides on ASCII bytes
 * alone, so a string's bytes serve in whatever encoding it is marked. */
static SEXP servesAll(SEXP reference) {
    if (TYPEOF(reference) == RAWSXP)
        return Rf_ScalarLogical(
            absoluteURLServes((const char *)RAW(reference), (size_t)XLENGTH(reference)));
    const R_xlen_t n = XLENGTH(reference);
    SEXP out = PROTECT(Rf_allocVector(LGLSXP, n));
    for (R_xlen_t i = 0; i < n; i++) {
        SEXP element = STRING_ELT(reference, i);
        LOGICAL(out)
        [i] = element == NA_STRING ? NA_LOGICAL
                                   : absoluteURLServes(CHAR(element), (size_t)LENGTH(element));
    }
    UNPROTECT(1);
    return out;
}

static const R_CallMethodDef callMethods[] = {
    {"absolute_url", (DL_FUNC)(void (*)(void))resolveAll, 5}, /* the cast R_CallMethodDef needs */
    {"serves", (DL_FUNC)(void (*)(void))servesAll, 1},
    {NULL, NULL, 0},
};

void attribute_visible R_init_absoluteurl(DllInfo *dll) {
    R_registerRoutines(dll, NULL, callMethods, NULL, NULL);
    R_useDynamicSymbols(dll, FALSE);
    R_forceSymbols(dll, TRUE);
}
