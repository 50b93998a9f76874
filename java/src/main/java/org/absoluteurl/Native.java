// SPDX-License-Identifier: MIT
package org.absoluteurl;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;

/**
 * The JNI library and its functions. Each plan comes back as one long: a
 * non-negative value is the answer's parts, the base's first {@link
 * #kept(long)} code units then the reference from its unit {@link
 * #skipped(long)}; a negative value is one of the constants below.
 */
final class Native {
    // The plans that are no answer; the JNI side reads them from the header
    // that javac writes.
    static final long NO_SCHEME = -1;
    static final long NO_HOST = -2;
    /** The head did not settle the reference: plan it again from all of it. */
    static final long UNSETTLED = -3;
    /** Below this, {@code UNKNOWN - status} for a status this layer does not know. */
    static final long UNKNOWN = -0x100;

    /** Code units of a reference handed over as two longs, one byte each. */
    static final int HEAD = 16;

    /** The longs that hold what a base lends, opaque to Java. */
    static final int LENDS_WORDS = 3;

    /** The code units that carry those longs back from the library, four a long. */
    static final int LENDS_UNITS = 4 * LENDS_WORDS;

    private static final String LIBRARY = "absolute_url_jni";

    static {
        load();
        String version = version();
        if (!version.equals(Version.TEXT)) {
            throw new UnsatisfiedLinkError("absolute_url: the native library is version " + version
                    + ", the classes " + Version.TEXT);
        }
    }

    private Native() {}

    static int kept(long plan) {
        return (int) (plan >>> 32);
    }

    static int skipped(long plan) {
        return (int) plan;
    }

    /** Word {@code word} of what a base lends, from the code units at {@code from}. */
    static long lendsOf(char[] units, int from, int word) {
        int at = from + 4 * word;
        return units[at] | (long) units[at + 1] << 16 | (long) units[at + 2] << 32 | (long) units[at + 3] << 48;
    }

    /** The library's version, "MAJOR.MINOR.PATCH". */
    static native String version();

    /**
     * A base's first plan: {@code work} holds the base's {@code baseLength}
     * code units, then {@link #LENDS_UNITS} more, into which what the base
     * lends is written ({@link #lendsOf} reads it back); the reference is
     * planned from its first units (their images, little-endian) against it,
     * or {@link #UNSETTLED} where they do not settle it.
     */
    static native long planFirst(char[] work, int baseLength, long head0, long head1, int length);

    /** As {@link #planFirst}, from what the base lends, found before. */
    static native long planHead(long lends0, long lends1, long lends2, long head0, long head1, int length);

    /** The plan from what a base lends and the image of the whole reference. */
    static native long planImage(long lends0, long lends1, long lends2, byte[] image, int length);

    /** The plan of a one-shot call, from the images (or bytes) of both texts. */
    static native long planOnce(byte[] reference, int referenceLength, byte[] base, int baseLength);

    /**
     * The plans of a batch, by the library's batch form: {@code units} holds
     * the references' code units end to end, {@code plans} their lengths, and
     * takes their plans. What the base lends is the three longs or, where
     * {@code baseLength} is not negative, found from the base's code units
     * after the references in {@code units}, and written into the {@link
     * #LENDS_UNITS} units after them.
     */
    static native void planMany(long lends0, long lends1, long lends2, int baseLength, char[] units,
            long[] plans);

    /**
     * The library's message for a reference of plan {@code plan} that its
     * base cannot serve, as UTF-8: from the reference's first bytes and its
     * length, so that it stays short whatever the reference's length.
     */
    static native byte[] messageOfBytes(long plan, byte[] reference);

    /** As {@link #messageOfBytes}, from the UTF-8 of the reference's first characters. */
    static native byte[] messageOfText(long plan, String reference);

    /** What a plan of status {@code status} comes back as (for the tests). */
    static native long planOfStatus(int status);

    /** absoluteURLServes over the bytes. */
    static native boolean serves(byte[] reference);

    /** absoluteURLServes over the image of the code units (each past ASCII as 0x80). */
    static native boolean servesText(String reference);

    /**
     * Loads the library from java.library.path, or else from the jar; an
     * error that says why, with the first cause kept.
     */
    private static void load() {
        UnsatisfiedLinkError fromPath;
        try {
            System.loadLibrary(LIBRARY);
            return;
        } catch (UnsatisfiedLinkError e) {
            fromPath = e; // not there, or loaded by another class loader: the jar's own copy, then
        }
        String platform = Platform.name();
        String name = System.mapLibraryName(LIBRARY);
        try (InputStream in = Native.class.getResourceAsStream("native/" + platform + "/" + name)) {
            if (in == null) {
                UnsatisfiedLinkError error = new UnsatisfiedLinkError("absolute_url: the jar holds no library for "
                        + platform + ", and " + LIBRARY + " from java.library.path failed: " + fromPath.getMessage());
                error.initCause(fromPath);
                throw error;
            }
            // A folder only this user may enter; the library is gone from it
            // as soon as it is loaded (the mapping stays).
            Path folder = Files.createTempDirectory("absolute-url-",
                    PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rwx------")));
            Path file = folder.resolve(name);
            try {
                Files.copy(in, file);
                System.load(file.toString());
            } catch (UnsatisfiedLinkError e) {
                // The path in the loader's own message is deleted by now: name
                // the folder, and the ways out of one that forbids mapping code.
                UnsatisfiedLinkError error = new UnsatisfiedLinkError("absolute_url: cannot load the jar's library"
                        + " unpacked into the temporary folder " + folder.getParent() + " (" + e.getMessage()
                        + "); where that folder is mounted noexec, set java.io.tmpdir to a folder that allows"
                        + " loading libraries, or put " + name + " in a folder on java.library.path");
                error.initCause(e);
                error.addSuppressed(fromPath);
                throw error;
            } finally {
                Files.deleteIfExists(file);
                Files.deleteIfExists(folder);
            }
        } catch (IOException | UnsupportedOperationException e) {
            UnsatisfiedLinkError error = new UnsatisfiedLinkError(
                    "absolute_url: cannot unpack the jar's library for " + platform + ": " + e);
            error.initCause(e);
            throw error;
        }
    }
}
