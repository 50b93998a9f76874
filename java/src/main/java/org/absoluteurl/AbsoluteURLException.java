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

    private final Kind kind;
    private final String reference;

    AbsoluteURLException(Kind kind, String reference) {
        super((kind == Kind.NO_SCHEME
                ? "the base has no scheme to lend to the network-path reference "
                : "the base has no host to lend to the absolute-path reference ")
                + quoted(reference));
        this.kind = kind;
        this.reference = reference;
    }

    /** What the base lacks. */
    public Kind kind() {
        return kind;
    }

    /**
     * The reference that could not be resolved; for the {@code byte[]} forms,
     * its bytes as the characters U+0000 to U+00FF, one a byte.
     */
    public String reference() {
        return reference;
    }

    private static String quoted(String text) {
        StringBuilder out = new StringBuilder(text.length() + 2).append('"');
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '"' || c == '\\') {
                out.append('\\').append(c);
            } else if (c < 0x20 || c == 0x7f) {
                out.append(String.format("\\u%04x", (int) c));
            } else {
                out.append(c);
            }
        }
        return out.append('"').toString();
    }
}
