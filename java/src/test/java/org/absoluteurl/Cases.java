// SPDX-License-Identifier: MIT
package org.absoluteurl;

import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HexFormat;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/** The project's case table and the source tree. */
final class Cases {
    private Cases() {}

    /** One row: reference, base and answer as bytes; status Ok, NoScheme or NoHost. */
    record Row(byte[] reference, byte[] base, byte[] expected, String status) {}

    static Path sourceDir() {
        String dir = System.getenv("ABSOLUTE_URL_SOURCE_DIR");
        assertNotNull(dir, "ABSOLUTE_URL_SOURCE_DIR names the source tree");
        return Path.of(dir);
    }

    /**
     * The case table as the build writes it from tests/cases.json, which ABSOLUTE_URL_CASES names: a
     * line a case, reference, base and answer in hex, the status, the own-scheme flag.
     */
    static List<Row> rows() {
        String path = System.getenv("ABSOLUTE_URL_CASES");
        assertNotNull(path, "ABSOLUTE_URL_CASES names the case table that a CMake build writes");
        List<Row> rows = new ArrayList<>();
        try {
            for (String line : Files.readAllLines(Path.of(path), StandardCharsets.US_ASCII)) {
                Matcher f = LINE.matcher(line);
                assertTrue(f.matches(), "not a case: " + line);
                rows.add(new Row(HEX.parseHex(f.group(1)), HEX.parseHex(f.group(2)),
                        HEX.parseHex(f.group(3)), f.group(4)));
            }
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        return rows;
    }

    private static final HexFormat HEX = HexFormat.of();
    private static final Pattern LINE = Pattern.compile(
            "((?:[0-9a-f]{2})*)\\t((?:[0-9a-f]{2})*)\\t((?:[0-9a-f]{2})*)\\t(Ok|NoScheme|NoHost)\\t[01]");

    /** Bytes as the string of one code unit each, U+0000 to U+00FF. */
    static String latin1(byte[] bytes) {
        return new String(bytes, StandardCharsets.ISO_8859_1);
    }
}
