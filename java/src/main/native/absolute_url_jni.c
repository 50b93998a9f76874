/* SPDX-License-Identifier: MIT */
/*
 * The JNI side of org.absoluteurl: the plan forms of the C library, over the
 * images that the Java side makes of its strings (one byte per UTF-16 code
 * unit, ASCII as itself, any other unit as 0x80) or over bytes. Only the
 * plan crosses back, as one jlong (see Native.java): the answer is cut from
 * the Java strings themselves, so nothing is decoded or copied here. A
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

/* A prepared base and the image it borrows, in one block. */
typedef struct PreparedBase {
    absoluteURLBase base;
    char text[];
} PreparedBase;

static const absoluteURLBase *preparedOf(jlong address) {
    /* Java holds the block's address as a jlong: there is no other way back. */
    return &((const PreparedBase *)(uintptr_t)address)->base; // NOLINT(performance-no-int-to-ptr)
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

static jlong planHead(const absoluteURLBase *prepared, jlong head0, jlong head1, jint length) {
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
        const absoluteURLStatus status =
            absoluteURLPlanPrepared(prepared, head, units, &kept, &skipped);
        return planOf(status, kept, skipped);
    }
    const absoluteURLStatus status =
        absoluteURLPlanPreparedPrefix(prepared, head, kHead, units, &kept, &skipped);
    return planOfHead(status, kept, skipped);
}

static jlong planImage(const absoluteURLBase *prepared, const char *image, size_t length) {
    size_t kept;
    size_t skipped;
    const absoluteURLStatus status =
        absoluteURLPlanPrepared(prepared, image, length, &kept, &skipped);
    return planOf(status, kept, skipped);
}

JNIEXPORT jstring JNICALL Java_org_absoluteurl_Native_version(JNIEnv *env, jclass type) {
    (void)type;
    return (*env)->NewStringUTF(env, absoluteURLVersion());
}

JNIEXPORT jlong JNICALL Java_org_absoluteurl_Native_prepare(JNIEnv *env, jclass type,
                                                            jbyteArray image, jint length) {
    (void)type;
    PreparedBase *prepared = malloc(sizeof(PreparedBase) + (size_t)length);
    if (prepared == NULL)
        return 0;
    (*env)->GetByteArrayRegion(env, image, 0, length, (jbyte *)prepared->text);
    if ((*env)->ExceptionCheck(env)) {
        free(prepared);
        return 0;
    }
    absoluteURLPrepareBase(&prepared->base, prepared->text, (size_t)length);
    return (jlong)(uintptr_t)prepared;
}

JNIEXPORT void JNICALL Java_org_absoluteurl_Native_release(JNIEnv *env, jclass type,
                                                           jlong prepared) {
    (void)env;
    (void)type;
    free((void *)(uintptr_t)prepared); // NOLINT(performance-no-int-to-ptr): see preparedOf
}

JNIEXPORT jlong JNICALL Java_org_absoluteurl_Native_planHead(JNIEnv *env, jclass type,
                                                             jlong prepared, jlong head0,
                                                             jlong head1, jint length) {
    (void)env;
    (void)type;
    return planHead(preparedOf(prepared), head0, head1, length);
}

JNIEXPORT jlong JNICALL Java_org_absoluteurl_Native_planImage(JNIEnv *env, jclass type,
                                                              jlong prepared, jbyteArray image,
                                                              jint length) {
    (void)type;
    jbyte *bytes = (*env)->GetPrimitiveArrayCritical(env, image, NULL);
    if (bytes == NULL)
        return PLAN_UNKNOWN - ABSOLUTE_URL_NO_MEMORY;
    const jlong plan = planImage(preparedOf(prepared), (const char *)bytes, (size_t)length);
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

/* The plan of a reference that its head did not settle, from its whole
 * image, made here from its code units. */
static jlong planWhole(JNIEnv *env, const absoluteURLBase *prepared, jstring reference) {
    const jsize length = (*env)->GetStringLength(env, reference);
    jchar *units = malloc(((size_t)length + 1) * (sizeof(jchar) + 1));
    if (units == NULL)
        return PLAN_UNKNOWN - ABSOLUTE_URL_NO_MEMORY;
    char *image = (char *)(units + length + 1);
    (*env)->GetStringRegion(env, reference, 0, length, units);
    jlong plan = PLAN_UNKNOWN - ABSOLUTE_URL_NO_MEMORY;
    if (!(*env)->ExceptionCheck(env)) {
        for (jsize i = 0; i < length; i++)
            image[i] = (char)(units[i] < 0x80 ? units[i] : 0x80);
        plan = planImage(prepared, image, (size_t)length);
    }
    free(units);
    return plan;
}

JNIEXPORT void JNICALL Java_org_absoluteurl_Native_planAll(JNIEnv *env, jclass type, jlong address,
                                                           jlongArray heads, jintArray lengths,
                                                           jobjectArray references,
                                                           jlongArray plans) {
    (void)type;
    const absoluteURLBase *prepared = preparedOf(address);
    const jsize count = (*env)->GetArrayLength(env, plans);
    /* The references whose heads did not settle them: few or none. Where
     * there is no memory to list them, Java plans them one by one. */
    jsize *pending = NULL;
    jsize unsettled = 0;
    {
        /* No other JNI call may come while these are held. */
        jlong *head = (*env)->GetPrimitiveArrayCritical(env, heads, NULL);
        jint *length = (*env)->GetPrimitiveArrayCritical(env, lengths, NULL);
        jlong *plan = (*env)->GetPrimitiveArrayCritical(env, plans, NULL);
        if (head != NULL && length != NULL && plan != NULL) {
            for (jsize i = 0; i < count; i++) {
                const jlong *pair = head + 2 * (size_t)i;
                plan[i] = planHead(prepared, pair[0], pair[1], length[i]);
                if (plan[i] != PLAN_UNSETTLED)
                    continue;
                if (pending == NULL)
                    pending = malloc((size_t)count * sizeof *pending);
                if (pending != NULL)
                    pending[unsettled++] = i;
            }
        }
        if (plan != NULL)
            (*env)->ReleasePrimitiveArrayCritical(env, plans, plan, 0);
        if (length != NULL)
            (*env)->ReleasePrimitiveArrayCritical(env, lengths, length, JNI_ABORT);
        if (head != NULL)
            (*env)->ReleasePrimitiveArrayCritical(env, heads, head, JNI_ABORT);
    }
    for (jsize n = 0; n < unsettled; n++) {
        jstring reference = (*env)->GetObjectArrayElement(env, references, pending[n]);
        if ((*env)->ExceptionCheck(env))
            break;
        const jlong plan = planWhole(env, prepared, reference);
        (*env)->DeleteLocalRef(env, reference);
        if ((*env)->ExceptionCheck(env))
            break;
        (*env)->SetLongArrayRegion(env, plans, pending[n], 1, &plan);
        if ((*env)->ExceptionCheck(env))
            break;
    }
    free(pending);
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
