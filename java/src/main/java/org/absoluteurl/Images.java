// SPDX-License-Identifier: MIT
package org.absoluteurl;

/**
 * A string crosses to the library as its image, one byte per UTF-16 code
 * unit: an ASCII unit as itself, any other as 0x80. The splice decides on
 * ASCII bytes alone, as it does on UTF-8, so the offsets of its plan index
 * the string itself and the answer is a prefix of the base and a suffix of
 * the reference, unit for unit, lone surrogates included.
 */
final class Images {
    private Images() {}

    private static int unit(String text, int i) {
        return Math.min(text.charAt(i), 0x80);
    }

    /** The image of all of {@code text}. */
    static byte[] of(String text) {
        int length = text.length();
        byte[] image = new byte[length];
        for (int i = 0; i < length; i++) {
            image[i] = (byte) unit(text, i);
        }
        return image;
    }

    /**
     * Units {@code from} to {@code from + 7} of {@code text}'s image in one
     * long, the first in the low byte; zero past the end of the text.
     */
    static long word(String text, int from) {
        int count = Math.min(text.length() - from, 8);
        long word = 0;
        for (int i = 0; i < count; i++) {
            // min: no branch on the kind of unit
            word |= (long) Math.min(text.charAt(from + i), 0x80) << (8 * i);
        }
        return word;
    }
}
