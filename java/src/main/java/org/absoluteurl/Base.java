// SPDX-License-Identifier: MIT
package org.absoluteurl;

import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Objects;

/**
 * A base prepared once for many references, as a page's links are. Immutable;
 * one {@code Base} may serve many threads at once.
 *
 * <p>What the base lends to each kind of reference is found once, by the C
 * library, in the crossing of its first reference or batch, and kept in the
 * {@code Base} itself, a few words: there is no native memory and nothing to
 * close, and making one per page costs a link no more than one-shot calls
 * do. Each reference crosses once, as its first sixteen code units, which
 * settle nearly every link (a longer run of letters is read whole); a batch
 * crosses once, as the code units of all its references, the fastest way to
 * many answers.
 */
public final class Base {
    private final String text;
    // What the base lends, as the library found it (opaque here), once its
    // first reference or batch crossed. Racy but safe: its fields are final,
    // and a thread that does not see it yet finds it again, the same.
    private Lends lends;
    // Prefixes of the base already cut, by their length: racy but safe, as
    // each entry is immutable and any entry may be cut again.
    private final Prefix[] prefixes = new Prefix[4];

    private static final class Lends {
        final long word0;
        final long word1;
        final long word2;

        /** What the library wrote into {@code units} from {@code from} on. */
        Lends(char[] units, int from) {
            word0 = Native.lendsOf(units, from, 0);
            word1 = Native.lendsOf(units, from, 1);
            word2 = Native.lendsOf(units, from, 2);
        }
    }

    private static final class Prefix {
        final int length;
        final String text;

        Prefix(int length, String text) {
            this.length = length;
            this.text = text;
        }
    }

    /**
     * A base for {@code text}, which it keeps (a String cannot change); what it
     * lends is found with its first reference.
     *
     * @param text the base URL, as given
     */
    public Base(String text) {
        this.text = Objects.requireNonNull(text, "base");
    }

    /**
     * The base's text.
     *
     * @return the text it was made from
     */
    public String text() {
        return text;
    }

    /**
     * The reference made usable on its own against this base.
     *
     * @param reference the reference, as found in a document
     * @return the kept prefix of the base followed by the reference less the colons at its
     *     start, or the reference itself when it has a scheme and {@code ://}
     * @throws AbsoluteURLException when the base lacks the scheme or host the reference needs
     */
    public String resolve(String reference) {
        Objects.requireNonNull(reference, "reference");
        return answer(plan(reference), reference, false);
    }

    /**
     * As {@link #resolve(String)}, but a reference the base cannot serve is its own answer.
     *
     * @param reference the reference, as found in a document
     * @return the answer, or the reference where the base cannot serve it
     */
    public String resolveOrReference(String reference) {
        Objects.requireNonNull(reference, "reference");
        return answer(plan(reference), reference, true);
    }

    /**
     * Every reference resolved, in order, in one crossing into the library.
     *
     * @param references the references, none of them {@code null}
     * @return a new array of the answers, in the order of the references
     * @throws AbsoluteURLException for the first reference the base cannot serve
     */
    public String[] resolveAll(String[] references) {
        return resolveAll(references, false);
    }

    /**
     * As {@link #resolveAll(String[])}, but a reference the base cannot serve is its own answer.
     *
     * @param references the references, none of them {@code null}
     * @return a new array of the answers, in the order of the references
     */
    public String[] resolveAllOrReference(String[] references) {
        return resolveAll(references, true);
    }

    /**
     * As {@link #resolveAll(String[])}, into an unmodifiable list.
     *
     * @param references the references, none of them {@code null}
     * @return the answers, in the order of the references
     * @throws AbsoluteURLException for the first reference the base cannot serve
     */
    public List<String> resolveAll(List<String> references) {
        Objects.requireNonNull(references, "references");
        return Collections.unmodifiableList(Arrays.asList(resolveAll(references.toArray(new String[0]), false)));
    }

    /**
     * As {@link #resolveAllOrReference(String[])}, into an unmodifiable list.
     *
     * @param references the references, none of them {@code null}
     * @return the answers, in the order of the references
     */
    public List<String> resolveAllOrReference(List<String> references) {
        Objects.requireNonNull(references, "references");
        return Collections.unmodifiableList(Arrays.asList(resolveAll(references.toArray(new String[0]), true)));
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof Base && ((Base) other).text.equals(text);
    }

    @Override
    public int hashCode() {
        return text.hashCode();
    }

    @Override
    public String toString() {
        return "Base[" + text + "]";
    }

    private long plan(String reference) {
        int length = reference.length();
        long head0 = Images.word(reference, 0);
        long head1 = Images.word(reference, 8);
        Lends known = lends;
        if (known == null) {
            return planFirst(reference, head0, head1);
        }
        long plan = Native.planHead(known.word0, known.word1, known.word2, head0, head1, length);
        return plan == Native.UNSETTLED ? planWhole(known, reference) : plan;
    }

    /**
     * The first plan, which finds what the base lends in the same crossing;
     * apart, so that the plans after it stay short.
     */
    private long planFirst(String reference, long head0, long head1) {
        int baseLength = text.length();
        char[] work = new char[baseLength + Native.LENDS_UNITS];
        text.getChars(0, baseLength, work, 0);
        long plan = Native.planFirst(work, baseLength, head0, head1, reference.length());
        Lends known = new Lends(work, baseLength);
        lends = known;
        return plan == Native.UNSETTLED ? planWhole(known, reference) : plan;
    }

    /** The plan of a reference that its head does not settle, from its whole image. */
    private static long planWhole(Lends known, String reference) {
        return Native.planImage(known.word0, known.word1, known.word2, Images.of(reference), reference.length());
    }

    private String[] resolveAll(String[] references, boolean fallback) {
        Objects.requireNonNull(references, "references");
        int count = references.length;
        long[] plans = new long[count];
        long total = 0;
        for (int i = 0; i < count; i++) {
            String reference = references[i];
            if (reference == null) {
                throw new NullPointerException("references[" + i + "]");
            }
            plans[i] = reference.length();
            total += plans[i];
        }
        Lends known = lends;
        // The code units of all the references end to end, then, the first
        // time, the base's and room for what it lends: one crossing.
        long room = known == null ? text.length() + Native.LENDS_UNITS : 0;
        if (total + room > Integer.MAX_VALUE - 16) {
            throw new OutOfMemoryError("absolute_url: the batch's references hold " + total
                    + " code units, more than an array can");
        }
        char[] units = new char[(int) (total + room)];
        int at = 0;
        for (String reference : references) {
            reference.getChars(0, reference.length(), units, at);
            at += reference.length();
        }
        if (known == null) {
            text.getChars(0, text.length(), units, at);
            Native.planMany(0, 0, 0, text.length(), units, plans);
            lends = new Lends(units, at + text.length());
        } else {
            Native.planMany(known.word0, known.word1, known.word2, -1, units, plans);
        }
        String[] answers = new String[count];
        for (int i = 0; i < count; i++) {
            answers[i] = answer(plans[i], references[i], fallback);
        }
        return answers;
    }

    private String answer(long plan, String reference, boolean fallback) {
        if (plan < 0) {
            return AbsoluteURL.failure(plan, reference, fallback);
        }
        int kept = Native.kept(plan);
        int skipped = Native.skipped(plan);
        String rest = skipped == 0 ? reference : reference.substring(skipped);
        return kept == 0 ? rest : prefix(kept).concat(rest);
    }

    private String prefix(int kept) {
        int slot = kept & (prefixes.length - 1);
        Prefix prefix = prefixes[slot];
        if (prefix == null || prefix.length != kept) {
            prefix = new Prefix(kept, text.substring(0, kept));
            prefixes[slot] = prefix;
        }
        return prefix.text;
    }
}
