// SPDX-License-Identifier: MIT
package org.absoluteurl;

import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.Objects;

/**
 * Makes a reference found in a document usable on its own by putting in
 * front of it the part of the document's base URL that it leaves out: the
 * scheme, the scheme and host, or the directory. The text is spliced, never
 * parsed or normalised: dot segments, percent escapes, case and fragments are
 * copied as they stand.
 *
 * <p>A string answer is a prefix of the base followed by the rest of the
 * reference, as the same UTF-16 code units (non-ASCII text and lone
 * surrogates included); a {@code byte[]} answer is a new array. Every method
 * may be called from many threads at once; {@code null} arguments are a
 * {@link NullPointerException} naming the parameter.
 */
public final class AbsoluteURL {
    private AbsoluteURL() {}

    // The base of the last one-shot call, kept as a Base, as a page's links
    // come one after another with the same base. Racy but safe: a Base may
    // serve many threads, and a lost one is only made again.
    private static Base last = new Base("");

    /**
     * The reference made usable on its own against {@code base}.
     *
     * @param reference the reference, as found in a document
     * @param base the base URL it is found under, as given
     * @return the kept prefix of the base followed by the reference less the colons at its
     *     start, or the reference itself when it has a scheme and {@code ://}
     * @throws AbsoluteURLException when the base lacks the scheme or host the reference needs
     */
    public static String resolve(String reference, String base) {
        return resolve(reference, base, false);
    }

    /**
     * As {@link #resolve(String, String)}, but a reference the base cannot serve is its own answer.
     *
     * @param reference the reference, as found in a document
     * @param base the base URL it is found under, as given
     * @return the answer, or the reference where the base cannot serve it
     */
    public static String resolveOrReference(String reference, String base) {
        return resolve(reference, base, true);
    }

    /**
     * As {@link #resolve(String, String)}, on bytes (UTF-8 or any encoding in
     * which ASCII is ASCII); the answer is a new array.
     *
     * @param reference the reference's bytes
     * @param base the base's bytes
     * @return the answer, a new array
     * @throws AbsoluteURLException when the base lacks the scheme or host the reference needs
     */
    public static byte[] resolve(byte[] reference, byte[] base) {
        return resolve(reference, base, false);
    }

    /**
     * As {@link #resolve(byte[], byte[])}, but a reference the base cannot serve is a copy of itself.
     *
     * @param reference the reference's bytes
     * @param base the base's bytes
     * @return the answer, or a copy of the reference where the base cannot serve it
     */
    public static byte[] resolveOrReference(byte[] reference, byte[] base) {
        return resolve(reference, base, true);
    }

    /**
     * Whether the splice serves {@code reference} as a browser follows it from
     * the page whose address is the base: true for a relative path, an
     * absolute path or a network path; false for the empty reference, one that
     * starts with {@code #} or {@code ?} (the page itself) and one that names a
     * scheme of its own as URLs define one ({@code mailto:x}, {@code tel:1},
     * {@code h2://x}), which a caller leaves as it stands. It strips nothing:
     * the ASCII blanks that browsers strip around a link are the caller's to
     * strip first.
     *
     * @param reference the reference, as it stands in the page
     * @return whether the splice serves it
     */
    public static boolean serves(String reference) {
        return Native.servesText(Objects.requireNonNull(reference, "reference"));
    }

    /**
     * As {@link #serves(String)}, on bytes.
     *
     * @param reference the reference, as it stands in the page
     * @return whether the splice serves it
     */
    public static boolean serves(byte[] reference) {
        return Native.serves(Objects.requireNonNull(reference, "reference"));
    }

    /**
     * The native library's version.
     *
     * @return the version, "MAJOR.MINOR.PATCH"
     */
    public static String version() {
        return Native.version();
    }

    private static String resolve(String reference, String base, boolean fallback) {
        Objects.requireNonNull(reference, "reference");
        Objects.requireNonNull(base, "base");
        Base prepared = last;
        String text = prepared.text();
        if (text != base && !text.equals(base)) {
            prepared = new Base(base);
            last = prepared;
        }
        return fallback ? prepared.resolveOrReference(reference) : prepared.resolve(reference);
    }

    private static byte[] resolve(byte[] reference, byte[] base, boolean fallback) {
        Objects.requireNonNull(reference, "reference");
        Objects.requireNonNull(base, "base");
        long plan = Native.planOnce(reference, reference.length, base, base.length);
        if (plan < 0) {
            AbsoluteURLException.Kind kind = kindOf(plan);
            if (!fallback) {
                throw new AbsoluteURLException(kind, new String(reference, StandardCharsets.ISO_8859_1),
                        new String(Native.messageOfBytes(planOf(kind), reference), StandardCharsets.UTF_8));
            }
            return reference.clone();
        }
        int kept = Native.kept(plan);
        int skipped = Native.skipped(plan);
        byte[] answer = Arrays.copyOf(base, answerLength(kept, reference.length, skipped));
        System.arraycopy(reference, skipped, answer, kept, reference.length - skipped);
        return answer;
    }

    /**
     * The length of a {@code byte[]} answer, which two long inputs may take
     * past the longest array: then an error that says so.
     */
    static int answerLength(int kept, int referenceLength, int skipped) {
        long length = (long) kept + referenceLength - skipped;
        if (length > Integer.MAX_VALUE) {
            throw new OutOfMemoryError("absolute_url: the answer would be " + length
                    + " bytes, longer than an array can be");
        }
        return (int) length;
    }

    /**
     * The answer of a failed plan: the reference with {@code fallback}, else
     * the exception; a plan this layer does not understand is an internal error.
     */
    static String failure(long plan, String reference, boolean fallback) {
        AbsoluteURLException.Kind kind = kindOf(plan);
        if (fallback) {
            return reference;
        }
        throw new AbsoluteURLException(kind, reference,
                new String(Native.messageOfText(planOf(kind), reference), StandardCharsets.UTF_8));
    }

    private static AbsoluteURLException.Kind kindOf(long plan) {
        if (plan == Native.NO_SCHEME) {
            return AbsoluteURLException.Kind.NO_SCHEME;
        } else if (plan == Native.NO_HOST) {
            return AbsoluteURLException.Kind.NO_HOST;
        } else if (plan <= Native.UNKNOWN) {
            throw new IllegalStateException("absolute_url: the library answered the unknown status "
                    + (Native.UNKNOWN - plan));
        }
        throw new IllegalStateException("absolute_url: the library's plan " + plan + " is not understood");
    }

    /** The plan of a kind of failure. */
    private static long planOf(AbsoluteURLException.Kind kind) {
        return kind == AbsoluteURLException.Kind.NO_SCHEME ? Native.NO_SCHEME : Native.NO_HOST;
    }
}
