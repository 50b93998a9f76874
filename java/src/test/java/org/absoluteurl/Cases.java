// SPDX-License-Identifier: MIT
package org.absoluteurl;

import static org.junit.jupiter.api.Assertions.assertNotNull;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/** The project's case table (tests/cases.json) and the source tree it lies in. */
final class Cases {
    private Cases() {}

    /** One row: reference, base and answer as bytes; status Ok, NoScheme or NoHost. */
    record Row(byte[] reference, byte[] base, byte[] expected, String status) {}

    static Path sourceDir() {
        String dir = System.getenv("ABSOLUTE_URL_SOURCE_DIR");
        assertNotNull(dir, "ABSOLUTE_URL_SOURCE_DIR names the source tree");
        return Path.of(dir);
    }

    static List<Row> rows() {
        Object json;
        try {
            json = new Reader(Files.readString(sourceDir().resolve("tests/cases.json"))).value();
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        List<Row> rows = new ArrayList<>();
        for (Object group : (List<?>) ((Map<?, ?>) json).get("groups")) {
            for (Object row : (List<?>) ((Map<?, ?>) group).get("cases")) {
                List<?> cells = (List<?>) row;
                rows.add(new Row(bytes((String) cells.get(0)), bytes((String) cells.get(1)),
                        bytes((String) cells.get(2)), (String) cells.get(3)));
            }
        }
        return rows;
    }

    /** A text of the table as bytes: \xHH is the byte HH, \\ a backslash. */
    static byte[] bytes(String text) {
        byte[] out = new byte[text.length()];
        int n = 0;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '\\' && i + 1 < text.length() && text.charAt(i + 1) == 'x') {
                out[n++] = (byte) Integer.parseInt(text.substring(i + 2, i + 4), 16);
                i += 3;
            } else if (c == '\\') {
                out[n++] = '\\';
                i += 1;
            } else {
                out[n++] = (byte) c;
            }
        }
        return java.util.Arrays.copyOf(out, n);
    }

    /** Bytes as the string of one code unit each, U+0000 to U+00FF. */
    static String latin1(byte[] bytes) {
        return new String(bytes, StandardCharsets.ISO_8859_1);
    }

    /** Just enough JSON for the table: objects, arrays, strings, literals. */
    private static final class Reader {
        private final String text;
        private int at;

        Reader(String text) {
            this.text = text;
        }

        Object value() {
            skipBlanks();
            char c = text.charAt(at);
            if (c == '{') {
                Map<String, Object> object = new LinkedHashMap<>();
                at++;
                while (!next('}')) {
                    skipBlanks();
                    String key = string();
                    expect(':');
                    object.put(key, value());
                    next(',');
                }
                return object;
            }
            if (c == '[') {
                List<Object> array = new ArrayList<>();
                at++;
                while (!next(']')) {
                    array.add(value());
                    next(',');
                }
                return array;
            }
            if (c == '"') {
                return string();
            }
            int start = at;
            while (at < text.length() && ",]} \n\r\t".indexOf(text.charAt(at)) < 0) {
                at++;
            }
            return text.substring(start, at);
        }

        private String string() {
            expect('"');
            StringBuilder out = new StringBuilder();
            for (char c = text.charAt(at++); c != '"'; c = text.charAt(at++)) {
                if (c != '\\') {
                    out.append(c);
                    continue;
                }
                char e = text.charAt(at++);
                switch (e) {
                case 'n' -> out.append('\n');
                case 't' -> out.append('\t');
                case 'r' -> out.append('\r');
                case 'b' -> out.append('\b');
                case 'f' -> out.append('\f');
                case 'u' -> {
                    out.append((char) Integer.parseInt(text.substring(at, at + 4), 16));
                    at += 4;
                }
                default -> out.append(e);
                }
            }
            return out.toString();
        }

        private void skipBlanks() {
            while (at < text.length() && Character.isWhitespace(text.charAt(at))) {
                at++;
            }
        }

        private boolean next(char c) {
            skipBlanks();
            if (at < text.length() && text.charAt(at) == c) {
                at++;
                return true;
            }
            return false;
        }

        private void expect(char c) {
            if (!next(c)) {
                throw new IllegalArgumentException("cases.json: '" + c + "' expected at " + at);
            }
        }
    }
}
