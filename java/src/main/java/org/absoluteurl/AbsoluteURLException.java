// SPDX-License-Identifier: MIT
package org.absoluteurl;

/** A reference that its base cannot serve: it lacks the scheme or the host that the reference needs. */
public final class AbsoluteURLException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    /** What the base lacks. */
    public enum Kind {
        /** A network-path reference ({@code //host/...}); the base has no scheme to lend. */
        NO_SCHEME,
        /** An absolute-path reference ({@code /path}); the base has no host to lend. */
        NO_HOST
    }

    /** What the base lacks. */
    private final Kind kind;
    /** The reference, whole. */
    private final String reference;

    /**
     * The message, the library's: what the base lacks and the reference,
     * quoted, escaped to one line and cut to its first hundred bytes.
     */
    AbsoluteURLException(Kind kind, String reference, String message) {
        super(message);
        this.kind = kind;
        this.reference = reference;
    }

    /**
     * What the base lacks.
     *
     * @return {@link Kind#NO_SCHEME} or {@link Kind#NO_HOST}
     */
    public Kind kind() {
        return kind;
    }

    /**
     * The reference that could not be resolved, whole; for the {@code byte[]}
     * forms, its bytes as the characters U+0000 to U+00FF, one a byte.
     *
     * @return the reference as it was given, however long
     */
    public String reference() {
        return reference;
    }
}
