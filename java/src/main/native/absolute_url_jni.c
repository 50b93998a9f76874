/* SPDX-License-Identifier: MIT */
/*
 * The JNI side of org.absoluteurl: the plan forms of the C library, over the
 * images of the Java side's strings (one byte per UTF-16 code unit, ASCII as
 * itself, any other unit as 0x80) or over bytes. A Base keeps what its base
 * lends (absoluteURLLends) in Java, as opaque words, and the text itself:
 * nothing of it lives here. Only the plan crosses back, as one jlong (see
 * Native.java): the answer is cut from the Java strings themselves. A
 * reference that its base cannot serve crosses again for its message, which
 * absoluteURLMessage makes from the reference's head and whole length.
 */
#include <jni.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "absolute_url.h"
#include "org_absoluteurl_Native.h"

/* The plans that are not answers, as Native.java defines them (javac writes
 * its constants into the header above). */
#define PLAN_NO_SCHEME ((jlong)org_absoluteurl_Native_NO_SCHEME)
#define PLAN_NO_HOST ((jlong)org_absoluteurl_Native_NO_HOST)
#define PLAN_UNSETTLED ((jlong)org_absoluteurl_Native_UNSETTLED)
#define PLAN_UNKNOWN ((jlong)org_absoluteurl_Native_UNKNOWN) /* minus the status */

/* Units of a reference's head, handed over as two jlongs of eight. */
enum { kHead = org_absoluteurl_Native_HEAD };

/* Code units of a reference read at a time for its message. */
enum { kChunk = 512 };

/* What a base lends, as the jlongs that Java keeps it in. */
enum { kLendsWords = org_absoluteurl_Native_LENDS_WORDS };
_Static_assert(sizeof(absoluteURLLends) <= kLendsWords * sizeof(jlong),
               "what a base lends fits in the words Java keeps for it");

typedef union Lends {
    absoluteURLLends lends;
    jlong words[kLendsWords];
} Lends;

static Lends lendsOf(jlong word0, jlong word1, jlong word2) {
    Lends lends = {.words = {word0, word1, word2}};
    return lends;
}

/* The image of `length` code units, in place: byte i over the first half of
 * unit i / 2, which is read by then, as unit i is before byte i is written.
 * The units are Java's scratch array, of no use to it after the call. */
static char *imageInPlace(jchar *units, size_t length) {
    char *image = (char *)units;
    for (size_t i = 0; i < length; i++) {
        const jchar unit = units[i];
        image[i] = (char)(unit < 0x80 ? unit : 0x80);
    }
    return image;
}

/* The plan as Java reads it, from the status by its name: an answer's parts,
 * or what kept it from being one. */
static jlong planOf(absoluteURLStatus status, size_t kept, size_t skipped) {
    switch (status) {
    case ABSOLUTE_URL_OK:
        return (jlong)(((uint64_t)kept << 32) | (uint64_t)skipped);
    case ABSOLUTE_URL_NO_SCHEME:
        return PLAN_NO_SCHEME;
    case ABSOLUTE_URL_NO_HOST:
        return PLAN_NO_HOST;
    default:
        return PLAN_UNKNOWN - (jlong)status;
    }
}

/* From the prefix form, which may answer that the head does not settle the
 * reference: then the whole of it is asked for. */
static jlong planOfHead(absoluteURLStatus status, size_t kept, size_t skipped) {
    if (status == ABSOLUTE_URL_UNSETTLED)
        return PLAN_UNSETTLED;
    return planOf(status, kept, skipped);
}

static jlong planHead(const absoluteURLLends *lends, jlong head0, jlong head1, jint length) {
    char head[kHead];
    for (int i = 0; i < 8; i++) {
        head[i] = (char)(((uint64_t)head0 >> (8 * i)) & 0xff);
        head[i + 8] = (char)(((uint64_t)head1 >> (8 * i)) & 0xff);
    }
    const size_t units = (size_t)length;
    size_t kept;
    size_t skipped;
    /* A reference that fits in its head is planned whole, on the library's
     * short path. */
    if (units <= kHead) {
        const absoluteURLStatus status = absoluteURLPlanLent(lends, head, units, &kept, &skipped);
        return planOf(status, kept, skipped);
    }
    const absoluteURLStatus status =
        absoluteURLPlanLentPrefix(lends, head, kHead, units, &kept, &skipped);
    return planOfHead(status, kept, skipped);
}

static jlong planImage(const absoluteURLLends *lends, const char *image, size_t length) {
    size_t kept;
    size_t skipped;
    const absoluteURLStatus status = absoluteURLPlanLent(lends, image, length, &kept, &skipped);
    return planOf(status, kept, skipped);
}

JNIEXPORT jstring JNICALL Java_org_absoluteurl_Native_version(JNIEnv *env, jclass type) {
    (void)type;
    return (*env)->NewStringUTF(env, absoluteURLVersion());
}

/* Code units that carry what a base lends back to Java, four a word. */
enum { kLendsUnits = org_absoluteurl_Native_LENDS_UNITS };
_Static_assert(kLendsUnits == 4 * kLendsWords, "four code units carry a word");

/* What the base of `length` units at `units` lends, found from their image,
 * written after them as code units, four a word, the low first. */
static void lendsAfter(jchar *units, size_t length, Lends *lends) {
    absoluteURLPrepareLends(&lends->lends, imageInPlace(units, length), length);
    for (int w = 0; w < kLendsWords; w++)
        for (int k = 0; k < 4; k++)
            units[length + 4 * (size_t)w + (size_t)k] =
                (jchar)(((uint64_t)lends->words[w] >> (16 * k)) & 0xffff);
}

static void throwNoMemory(JNIEnv *env, const char *message) {
    jclass error = (*env)->FindClass(env, "java/lang/OutOfMemoryError");
    if (error != NULL)
        (*env)->ThrowNew(env, error, message);
}

/* A base's first plan: `work` holds the base's code units, then room for
 * what it lends, found here for the plans after this one. */
JNIEXPORT jlong JNICALL Java_org_absoluteurl_Native_planFirst(JNIEnv *env, jclass type,
                                                              jcharArray work, jint baseLength,
                                                              jlong head0, jlong head1,
                                                              jint length) {
    (void)type;
    Lends lends = {.words = {0}};
    jchar *units = (*env)->GetPrimitiveArrayCritical(env, work, NULL);
    if (units == NULL)
        return PLAN_UNKNOWN - ABSOLUTE_URL_NO_MEMORY; /* an OutOfMemoryError is pending */
    lendsAfter(units, (size_t)baseLength, &lends);
    (*env)->ReleasePrimitiveArrayCritical(env, work, units, 0);
    return planHead(&lends.lends, head0, head1, length);
}

JNIEXPORT jlong JNICALL Java_org_absoluteurl_Native_planHead(JNIEnv *env, jclass type, jlong lends0,
                                                             jlong lends1, jlong lends2,
                                                             jlong head0, jlong head1,
                                                             jint length) {
    (void)env;
    (void)type;
    const Lends lends = lendsOf(lends0, lends1, lends2);
    return planHead(&lends.lends, head0, head1, length);
}

JNIEXPORT jlong JNICALL Java_org_absoluteurl_Native_planImage(JNIEnv *env, jclass type,
                                                              jlong lends0, jlong lends1,
                                                              jlong lends2, jbyteArray image,
                                                              jint length) {
    (void)type;
    const Lends lends = lendsOf(lends0, lends1, lends2);
    jbyte *bytes = (*env)->GetPrimitiveArrayCritical(env, image, NULL);
    if (bytes == NULL)
        return PLAN_UNKNOWN - ABSOLUTE_URL_NO_MEMORY;
    const jlong plan = planImage(&lends.lends, (const char *)bytes, (size_t)length);
    (*env)->ReleasePrimitiveArrayCritical(env, image, bytes, JNI_ABORT);
    return plan;
}

JNIEXPORT jlong JNICALL Java_org_absoluteurl_Native_planOnce(JNIEnv *env, jclass type,
                                                             jbyteArray reference,
                                                             jint referenceLength, jbyteArray base,
                                                             jint baseLength) {
    (void)type;
    jbyte *url = (*env)->GetPrimitiveArrayCritical(env, reference, NULL);
    if (url == NULL)
        return PLAN_UNKNOWN - ABSOLUTE_URL_NO_MEMORY;
    jbyte *text = (*env)->GetPrimitiveArrayCritical(env, base, NULL);
    jlong plan = PLAN_UNKNOWN - ABSOLUTE_URL_NO_MEMORY;
    if (text != NULL) {
        size_t kept;
        size_t skipped;
        const absoluteURLStatus status =
            absoluteURLPlan((const char *)url, (size_t)referenceLength, (const char *)text,
                            (size_t)baseLength, &kept, &skipped);
        plan = planOf(status, kept, skipped);
        (*env)->ReleasePrimitiveArrayCritical(env, base, text, JNI_ABORT);
    }
    (*env)->ReleasePrimitiveArrayCritical(env, reference, url, JNI_ABORT);
    return plan;
}

/* Where a batch's images and the library's plans go: on the stack for a
 * batch of a page's links, else on the heap. */
enum { kStackBatch = 8192 };

/* The plans of a batch, by the library's batch form over the whole of each
 * reference: `units` holds the references end to end, `plans` their lengths,
 * then their plans. What the base lends is the three words, or, where
 * `baseLength` is not negative, found from the base's code units after the
 * references in `units`, and written after them as Java reads it back. */
JNIEXPORT void JNICALL Java_org_absoluteurl_Native_planMany(JNIEnv *env, jclass type, jlong lends0,
                                                            jlong lends1, jlong lends2,
                                                            jint baseLength, jcharArray units,
                                                            jlongArray plans) {
    (void)type;
    Lends lends = lendsOf(lends0, lends1, lends2);
    const size_t base = baseLength < 0 ? 0 : (size_t)baseLength + kLendsUnits;
    const jsize count = (*env)->GetArrayLength(env, plans);
    const size_t total = (size_t)(*env)->GetArrayLength(env, units) - base;
    /* The lengths, then three words of plan a reference. */
    const size_t size = 4 * (size_t)count * sizeof(size_t);
    size_t stack[kStackBatch / sizeof(size_t)];
    size_t *lengths = size <= sizeof stack ? stack : malloc(size);
    if (lengths == NULL) {
        throwNoMemory(env, "absolute_url: no memory for a batch's images");
        return;
    }
    size_t *out = lengths + count;
    /* No other JNI call may come while these are held. */
    jchar *unit = (*env)->GetPrimitiveArrayCritical(env, units, NULL);
    jlong *plan = unit == NULL ? NULL : (*env)->GetPrimitiveArrayCritical(env, plans, NULL);
    if (plan != NULL) {
        if (baseLength >= 0)
            lendsAfter(unit + total, (size_t)baseLength, &lends);
        const char *image = imageInPlace(unit, total);
        for (jsize i = 0; i < count; i++)
            lengths[i] = (size_t)plan[i];
        absoluteURLPlanLentMany(&lends.lends, image, lengths, (size_t)count, out);
        for (jsize i = 0; i < count; i++)
            plan[i] = planOf((absoluteURLStatus)out[3 * i], out[3 * i + 1], out[3 * i + 2]);
        (*env)->ReleasePrimitiveArrayCritical(env, plans, plan, 0);
    }
    if (unit != NULL)
        (*env)->ReleasePrimitiveArrayCritical(env, units, unit, 0);
    if (lengths != stack)
        free(lengths);
}

JNIEXPORT jlong JNICALL Java_org_absoluteurl_Native_planOfStatus(JNIEnv *env, jclass type,
                                                                 jint status) {
    (void)env;
    (void)type;
    return planOf((absoluteURLStatus)status, 0, 0);
}

JNIEXPORT jboolean JNICALL Java_org_absoluteurl_Native_serves(JNIEnv *env, jclass type,
                                                              jbyteArray reference) {
    (void)type;
    const jsize length = (*env)->GetArrayLength(env, reference);
    jbyte *bytes = (*env)->GetPrimitiveArrayCritical(env, reference, NULL);
    if (bytes == NULL)
        return JNI_FALSE; /* an OutOfMemoryError is pending */
    const int serves = absoluteURLServes((const char *)bytes, (size_t)length);
    (*env)->ReleasePrimitiveArrayCritical(env, reference, bytes, JNI_ABORT);
    return serves ? JNI_TRUE : JNI_FALSE;
}

/* The rule decides on ASCII alone, so the image of the code units (each past
 * ASCII as a byte that is no letter) gives the text's own answer. */
JNIEXPORT jboolean JNICALL Java_org_absoluteurl_Native_servesText(JNIEnv *env, jclass type,
                                                                  jstring reference) {
    (void)type;
    const jsize length = (*env)->GetStringLength(env, reference);
    char stack[256];
    char *image = (size_t)length <= sizeof stack ? stack : malloc((size_t)length);
    if (image == NULL) {
        jclass error = (*env)->FindClass(env, "java/lang/OutOfMemoryError");
        if (error != NULL)
            (*env)->ThrowNew(env, error, "absolute_url: no memory for the reference's image");
        return JNI_FALSE;
    }
    const jchar *units = (*env)->GetStringCritical(env, reference, NULL);
    int serves = 0;
    if (units != NULL) {
        for (jsize i = 0; i < length; i++)
            image[i] = (char)(units[i] < 0x80 ? units[i] : 0x80);
        (*env)->ReleaseStringCritical(env, reference, units);
        serves = absoluteURLServes(image, (size_t)length);
    }
    if (image != stack)
        free(image);
    return serves ? JNI_TRUE : JNI_FALSE;
}

/* The message as the bytes of its UTF-8, which Java decodes (JNI's own
 * strings are modified UTF-8, which differs past U+FFFF). */
static jbyteArray messageArray(JNIEnv *env, jlong plan, const char *head, size_t shown,
                               size_t length) {
    /* The status a plan that is no answer stands for. */
    const absoluteURLStatus status = plan == PLAN_NO_SCHEME ? ABSOLUTE_URL_NO_SCHEME
                                     : plan == PLAN_NO_HOST ? ABSOLUTE_URL_NO_HOST
                                     : plan <= PLAN_UNKNOWN
                                         ? (absoluteURLStatus)(PLAN_UNKNOWN - plan)
                                         : ABSOLUTE_URL_OK;
    char message[ABSOLUTE_URL_MESSAGE_SIZE];
    const size_t size = absoluteURLMessage(message, sizeof message, status, head, shown, length);
    jbyteArray array = (*env)->NewByteArray(env, (jsize)size);
    if (array != NULL)
        (*env)->SetByteArrayRegion(env, array, 0, (jsize)size, (const jbyte *)message);
    return array;
}

JNIEXPORT jbyteArray JNICALL Java_org_absoluteurl_Native_messageOfBytes(JNIEnv *env, jclass type,
                                                                        jlong plan,
                                                                        jbyteArray reference) {
    (void)type;
    /* The bytes the message may show, and the three that tell where the
     * character at its bound ends. */
    char head[ABSOLUTE_URL_MESSAGE_SHOWN + 3];
    const jsize length = (*env)->GetArrayLength(env, reference);
    const jsize shown = length < (jsize)sizeof head ? length : (jsize)sizeof head;
    (*env)->GetByteArrayRegion(env, reference, 0, shown, (jbyte *)head);
    if ((*env)->ExceptionCheck(env))
        return NULL;
    return messageArray(env, plan, head, (size_t)shown, (size_t)length);
}

/* The UTF-8 of a string's code units as far as its head holds whole
 * characters, and the length of all of it. A lone surrogate is the three
 * bytes that would encode its value, which are not UTF-8: the message shows
 * them escaped. */
typedef struct Encoded {
    /* Once a character does not fit (four bytes at most), at least the
     * ABSOLUTE_URL_MESSAGE_SHOWN + 3 bytes that absoluteURLMessage asks for
     * are held. */
    char head[ABSOLUTE_URL_MESSAGE_SHOWN + 6];
    size_t shown;
    size_t length;
    int full;
} Encoded;

static void encode(Encoded *out, uint32_t point) {
    char bytes[4];
    size_t size;
    if (point < 0x80) {
        bytes[0] = (char)point;
        size = 1;
    } else if (point < 0x800) {
        bytes[0] = (char)(0xc0 | (point >> 6));
        bytes[1] = (char)(0x80 | (point & 0x3f));
        size = 2;
    } else if (point < 0x10000) {
        bytes[0] = (char)(0xe0 | (point >> 12));
        bytes[1] = (char)(0x80 | ((point >> 6) & 0x3f));
        bytes[2] = (char)(0x80 | (point & 0x3f));
        size = 3;
    } else {
        bytes[0] = (char)(0xf0 | (point >> 18));
        bytes[1] = (char)(0x80 | ((point >> 12) & 0x3f));
        bytes[2] = (char)(0x80 | ((point >> 6) & 0x3f));
        bytes[3] = (char)(0x80 | (point & 0x3f));
        size = 4;
    }
    out->length += size;
    if (out->full || out->shown + size > sizeof out->head) {
        out->full = 1; /* the head ends at a character's end */
        return;
    }
    memcpy(out->head + out->shown, bytes, size);
    out->shown += size;
}

JNIEXPORT jbyteArray JNICALL Java_org_absoluteurl_Native_messageOfText(JNIEnv *env, jclass type,
                                                                       jlong plan,
                                                                       jstring reference) {
    (void)type;
    Encoded out = {.shown = 0, .length = 0, .full = 0};
    const jsize length = (*env)->GetStringLength(env, reference);
    jchar units[kChunk];
    uint32_t high = 0; /* a high surrogate waiting for its low one */
    for (jsize from = 0; from < length; from += kChunk) {
        const jsize count = length - from < kChunk ? length - from : kChunk;
        (*env)->GetStringRegion(env, reference, from, count, units);
        if ((*env)->ExceptionCheck(env))
            return NULL;
        for (jsize i = 0; i < count; i++) {
            const uint32_t unit = units[i];
            if (high != 0 && unit >= 0xdc00 && unit <= 0xdfff) {
                encode(&out, 0x10000 + ((high - 0xd800) << 10) + (unit - 0xdc00));
                high = 0;
                continue;
            }
            if (high != 0)
                encode(&out, high);
            high = unit >= 0xd800 && unit <= 0xdbff ? unit : 0;
            if (high == 0)
                encode(&out, unit);
        }
    }
    if (high != 0)
        encode(&out, high);
    return messageArray(env, plan, out.head, out.shown, out.length);
}
