// SPDX-License-Identifier: MIT
package org.absoluteurl;

import java.lang.ref.Cleaner;
import java.lang.ref.Reference;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Objects;

/**
 * A base prepared once for many references, as a page's links are. Immutable;
 * one {@code Base} may serve many threads at once.
 *
 * <p>What the base lends to each kind of reference is found once, by the C
 * library, and kept with a copy of the base's image in a few bytes of native
 * memory, released when the {@code Base} is no longer reachable: there is
 * nothing to close. Each reference crosses once, as its first sixteen code
 * units, which settle nearly every link (a longer run of letters is read
 * whole, in the same call for a batch).
 */
public final class Base {
    private static final Cleaner CLEANER = Cleaner.create();

    private final String text;
    private final long prepared;
    // Prefixes of the base already cut, by their length: racy but safe, as
    // each entry is immutable and any entry may be cut again.
    private final Prefix[] prefixes = new Prefix[4];

    private static final class Prefix {
        final int length;
        final String text;

        Prefix(int length, String text) {
            this.length = length;
            this.text = text;
        }
    }

    /**
     * Prepares {@code text}; the base keeps it (a String cannot change).
     *
     * @param text the base URL, as given
     */
    public Base(String text) {
        this.text = Objects.requireNonNull(text, "base");
        long at = Native.prepare(Images.of(text), text.length());
        if (at == 0) {
            throw new OutOfMemoryError("absolute_url: no native memory for a prepared base");
        }
        prepared = at;
        CLEANER.register(this, () -> Native.release(at));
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
        long plan = Native.planHead(prepared, Images.word(reference, 0), Images.word(reference, 8), length);
        if (plan == Native.UNSETTLED) {
            plan = Native.planImage(prepared, Images.of(reference), length);
        }
        // The native memory stays while the call reads it.
        Reference.reachabilityFence(this);
        return plan;
    }

    private String[] resolveAll(String[] references, boolean fallback) {
        Objects.requireNonNull(references, "references");
        int count = references.length;
        long[] heads = new long[2 * count];
        int[] lengths = new int[count];
        for (int i = 0; i < count; i++) {
            String reference = references[i];
            if (reference == null) {
                throw new NullPointerException("references[" + i + "]");
            }
            heads[2 * i] = Images.word(reference, 0);
            heads[2 * i + 1] = Images.word(reference, 8);
            lengths[i] = reference.length();
        }
        long[] plans = new long[count];
        Native.planAll(prepared, heads, lengths, references, plans);
        String[] answers = new String[count];
        for (int i = 0; i < count; i++) {
            long plan = plans[i];
            if (plan == Native.UNSETTLED) { // the library had no memory to list it
                plan = Native.planImage(prepared, Images.of(references[i]), lengths[i]);
            }
            answers[i] = answer(plan, references[i], fallback);
        }
        Reference.reachabilityFence(this);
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
