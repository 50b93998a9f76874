// SPDX-License-Identifier: MIT
package org.absoluteurl;

import java.util.Locale;

/**
 * The platform as the jar names the folder of its native library, "os-arch"
 * ("linux-x86-64"). The loader looks there, and the build asks this class
 * (its {@code main}) which folder to pack the library into, so that the two
 * never disagree.
 */
final class Platform {
    private Platform() {}

    /** This JVM's platform. */
    static String name() {
        String os = System.getProperty("os.name").toLowerCase(Locale.ROOT).replace(" ", "");
        String arch = System.getProperty("os.arch").toLowerCase(Locale.ROOT);
        if (arch.equals("amd64") || arch.equals("x86_64")) {
            arch = "x86-64";
        }
        return os + "-" + arch;
    }

    /** Prints this JVM's platform, for the build. */
    public static void main(String[] args) {
        System.out.println(name());
    }
}
