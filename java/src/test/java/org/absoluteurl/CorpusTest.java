// SPDX-License-Identifier: MIT
package org.absoluteurl;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;

/** The fuzz corpus: answered as the native tool (ABSOLUTE_URL_NATIVE_TOOL) answers it. */
class CorpusTest {
    private static int indexOf(byte[] bytes, int from) {
        for (int i = from; i < bytes.length; i++) {
            if (bytes[i] == 0) {
                return i;
            }
        }
        return -1;
    }

    /** The tool's answer, or "failure KIND". */
    private static String native_(String tool, byte[] reference, byte[] base) throws Exception {
        // A program's arguments reach it as bytes only through a shell's
        // printf; the x keeps a newline at the end.
        StringBuilder format = new StringBuilder();
        for (byte b : base) {
            format.append(String.format("\\%03o", b & 0xff));
        }
        Process run = new ProcessBuilder("bash", "-c", "b=$(printf \"$2\"; printf x); exec \"$1\" -0 -- \"${b%x}\"",
                "_", tool, format.toString()).start();
        try (OutputStream in = run.getOutputStream()) {
            in.write(reference);
            in.write(0);
        }
        byte[] out = run.getInputStream().readAllBytes();
        String err = new String(run.getErrorStream().readAllBytes(), StandardCharsets.UTF_8);
        int status = run.waitFor();
        assertTrue(status == 0 || status == 1, "the tool failed: " + err);
        if (status == 1) {
            return err.contains("no scheme") ? "failure NO_SCHEME" : "failure NO_HOST";
        }
        return Cases.latin1(Arrays.copyOf(out, out.length - 1));
    }

    private static String outcome(java.util.function.Supplier<String> call) {
        try {
            return call.get();
        } catch (AbsoluteURLException e) {
            return "failure " + e.kind();
        }
    }

    @Test
    void theFuzzCorpusIsAnsweredAsTheToolAnswersIt() throws Exception {
        String tool = System.getenv("ABSOLUTE_URL_NATIVE_TOOL");
        assertNotNull(tool, "ABSOLUTE_URL_NATIVE_TOOL names the native absolute-url");
        List<Path> inputs;
        try (Stream<Path> files = Files.list(Cases.sourceDir().resolve("fuzz/corpus"))) {
            inputs = files.sorted().toList();
        }
        for (Path input : inputs) {
            byte[] bytes = Files.readAllBytes(input);
            // A reference, a NUL, then a base up to the next NUL.
            int split = indexOf(bytes, 0);
            byte[] reference = split < 0 ? bytes : Arrays.copyOf(bytes, split);
            int end = split < 0 ? -1 : indexOf(bytes, split + 1);
            byte[] base = split < 0 ? new byte[0]
                    : Arrays.copyOfRange(bytes, split + 1, end < 0 ? bytes.length : end);
            String want = native_(tool, reference, base);
            String name = input.getFileName().toString();
            assertEquals(want, outcome(() -> Cases.latin1(AbsoluteURL.resolve(reference, base))), "bytes: " + name);
            String r = Cases.latin1(reference);
            String b = Cases.latin1(base);
            assertEquals(want, outcome(() -> AbsoluteURL.resolve(r, b)), "resolve: " + name);
            assertEquals(want, outcome(() -> new Base(b).resolve(r)), "Base.resolve: " + name);
            assertEquals(want, outcome(() -> new Base(b).resolveAll(new String[] {r})[0]), "resolveAll: " + name);
        }
        assertTrue(inputs.size() > 100, "only " + inputs.size() + " corpus inputs");
    }
}
