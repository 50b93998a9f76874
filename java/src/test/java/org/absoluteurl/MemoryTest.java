// SPDX-License-Identifier: MIT
package org.absoluteurl;

import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.Test;

/**
 * A million calls through every form, with a new Base every few calls: the
 * heap after a collection and the process's resident memory stay bounded,
 * so nothing of a base or of a call is kept.
 */
class MemoryTest {
    private static long residentKiB() throws IOException {
        for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) {
                return Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
        }
        throw new IOException("no VmRSS in /proc/self/status");
    }

    private static long heapAfterCollection() throws InterruptedException {
        Runtime runtime = Runtime.getRuntime();
        for (int i = 0; i < 3; i++) {
            System.gc();
            Thread.sleep(50);
        }
        return runtime.totalMemory() - runtime.freeMemory();
    }

    private static long round(int calls) {
        long length = 0;
        List<String> batch = List.of("a", "/b", "//c", "x".repeat(40), "//", "::d");
        for (int i = 0; i < calls; i++) {
            String base = "http://h" + (i % 1000) + ".example/d/f";
            Base prepared = new Base(base);
            length += prepared.resolve("img/" + (i & 7) + ".png").length();
            length += AbsoluteURL.resolve("/a", base).length();
            length += AbsoluteURL.resolve(new byte[] {'a'}, new byte[] {'/', 'd', '/'}).length;
            length += AbsoluteURL.resolveOrReference("/a", "x").length();
            if (i % 8 == 0) {
                length += prepared.resolveAll(batch).size();
            }
        }
        return length;
    }

    @Test
    void aMillionCallsKeepNothing() throws Exception {
        round(200_000); // the compilers' own memory comes first
        long heap = heapAfterCollection();
        long resident = residentKiB();
        assertTrue(round(1_000_000) > 0);
        long heapGrowth = heapAfterCollection() - heap;
        long residentGrowth = residentKiB() - resident;
        assertTrue(heapGrowth < 4 << 20, "the heap grew by " + heapGrowth + " bytes");
        assertTrue(residentGrowth < 24 << 10, "the process grew by " + residentGrowth + " KiB");
    }

    private static long batches(Base base, String[] batch, int calls) {
        long length = 0;
        for (int i = 0; i < calls; i++) {
            length += base.resolveAll(batch)[i % batch.length].length();
        }
        return length;
    }

    /**
     * Batches too long for the plans to be held on the stack, with a
     * reference longer than a head among them: what the plans are held in
     * is released every call.
     */
    @Test
    void batchesPastTheStackKeepNothing() throws Exception {
        Base base = new Base("http://h/d/f");
        String[] batch = new String[300];
        Arrays.fill(batch, "a");
        batch[7] = "x".repeat(40);
        batches(base, batch, 20_000);
        heapAfterCollection();
        long resident = residentKiB();
        assertTrue(batches(base, batch, 100_000) > 0);
        heapAfterCollection();
        long residentGrowth = residentKiB() - resident;
        assertTrue(residentGrowth < 24 << 10, "the process grew by " + residentGrowth + " KiB");
    }
}
