// SPDX-License-Identifier: MIT
package org.absoluteurl;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.function.IntUnaryOperator;
import java.util.function.Supplier;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;

/**
 * The jar answers as the C library does: the case table through every entry
 * point, as bytes and as strings of three kinds of code units; errors,
 * fallback and nulls; non-ASCII text and lone surrogates unit for unit;
 * references longer than the head; a batch with a failure inside; one Base
 * on many threads.
 */
class AbsoluteURLTest {
    /** Each row's bytes at or above 0x80 as code units of three kinds. */
    private static final Map<String, IntUnaryOperator> UNITS = new LinkedHashMap<>();

    static {
        UNITS.put("Latin-1", b -> b);
        UNITS.put("beyond Latin-1", b -> b < 0x80 ? b : 0x2f00 + b); // 0x2f2f is no '/'
        UNITS.put("lone surrogates", b -> b < 0x80 ? b : 0xd780 + b);
    }

    private static String text(byte[] bytes, IntUnaryOperator unit) {
        StringBuilder out = new StringBuilder(bytes.length);
        for (byte b : bytes) {
            out.append((char) unit.applyAsInt(b & 0xff));
        }
        return out.toString();
    }

    /** What a call gave: its answer, or the kind of its failure. */
    private static String outcome(Supplier<String> call, String reference) {
        try {
            return call.get();
        } catch (AbsoluteURLException e) {
            assertEquals(reference, e.reference());
            return "failure " + e.kind();
        }
    }

    /** Every string form on one pair: the same answer, or the same failure, from each. */
    private static Map<String, String> stringOutcomes(String reference, String base) {
        Map<String, String> got = new LinkedHashMap<>();
        // One-shot twice: first planned from both images, then against the
        // base it prepares once it comes again.
        got.put("resolve", outcome(() -> AbsoluteURL.resolve(reference, base), reference));
        got.put("resolve again", outcome(() -> AbsoluteURL.resolve(reference, base), reference));
        got.put("Base.resolve", outcome(() -> new Base(base).resolve(reference), reference));
        got.put("Base.resolveAll[]",
                outcome(() -> new Base(base).resolveAll(new String[] {"", reference, "x"})[1], reference));
        got.put("Base.resolveAll(List)",
                outcome(() -> new Base(base).resolveAll(List.of(reference)).get(0), reference));
        // A Base that knows what its base lends already, from a call or a
        // batch before, each way.
        String[] before = {"x"};
        got.put("Base.resolve after a call", outcome(() -> {
            Base prepared = new Base(base);
            prepared.resolveOrReference("x");
            return prepared.resolve(reference);
        }, reference));
        got.put("Base.resolve after a batch", outcome(() -> {
            Base prepared = new Base(base);
            prepared.resolveAllOrReference(before);
            return prepared.resolve(reference);
        }, reference));
        got.put("Base.resolveAll after a call", outcome(() -> {
            Base prepared = new Base(base);
            prepared.resolveOrReference("x");
            return prepared.resolveAll(new String[] {"", reference, "x"})[1];
        }, reference));
        got.put("Base.resolveAll after a batch", outcome(() -> {
            Base prepared = new Base(base);
            prepared.resolveAllOrReference(before);
            return prepared.resolveAll(new String[] {"", reference, "x"})[1];
        }, reference));
        return got;
    }

    private static String expected(Cases.Row row, String answer) {
        return switch (row.status()) {
        case "Ok" -> answer;
        case "NoScheme" -> "failure NO_SCHEME";
        case "NoHost" -> "failure NO_HOST";
        default -> throw new IllegalArgumentException(row.status());
        };
    }

    @Test
    void servesTellsWhatABrowserFollowsAsTheSpliceDoes() {
        Object[][] cases = {
            {"", false}, {"#top", false}, {"?page=2", false}, {"mailto:x@example.com", false},
            {"tel:1", false}, {"h2://x/y", false}, {"HTTP://X", false},
            {"a".repeat(300) + ":x", false}, // longer than the stack image
            {"img/a.png", true}, {"/about", true}, {"//cdn.example.net/x.js", true},
            {"1a:b", true}, {":a", true}, {"\u00e9:x", true}, {"a\u0101:x", true}, {"a_b:c", true},
            {"a".repeat(300), true},
        };
        for (Object[] c : cases) {
            String reference = (String) c[0];
            boolean serves = (Boolean) c[1];
            assertEquals(serves, AbsoluteURL.serves(reference), reference);
            assertEquals(serves, AbsoluteURL.serves(reference.getBytes(StandardCharsets.UTF_8)),
                    reference + " as bytes");
        }
        assertThrows(NullPointerException.class, () -> AbsoluteURL.serves((String) null));
    }

    @Test
    void everyRowOfTheTableAsBytesAndAsStrings() {
        List<Cases.Row> rows = Cases.rows();
        assertTrue(rows.size() > 80, "the table has " + rows.size() + " rows");
        for (Cases.Row row : rows) {
            String shown = Cases.latin1(row.reference()) + " against " + Cases.latin1(row.base());
            String want = expected(row, Cases.latin1(row.expected()));
            String bytes = outcome(() -> Cases.latin1(AbsoluteURL.resolve(row.reference(), row.base())),
                    Cases.latin1(row.reference()));
            assertEquals(want, bytes, "bytes: " + shown);
            for (Map.Entry<String, IntUnaryOperator> units : UNITS.entrySet()) {
                IntUnaryOperator unit = units.getValue();
                String reference = text(row.reference(), unit);
                String base = text(row.base(), unit);
                String answer = expected(row, text(row.expected(), unit));
                stringOutcomes(reference, base).forEach((form, got) -> assertEquals(answer, got,
                        form + ", " + units.getKey() + ": " + shown));
                if (!row.status().equals("Ok")) {
                    assertSame(reference, AbsoluteURL.resolveOrReference(reference, base));
                    assertSame(reference, new Base(base).resolveOrReference(reference));
                    assertSame(reference, new Base(base).resolveAllOrReference(List.of(reference)).get(0));
                }
            }
            if (!row.status().equals("Ok")) {
                byte[] fallback = AbsoluteURL.resolveOrReference(row.reference(), row.base());
                assertArrayEquals(row.reference(), fallback, shown);
                assertNotSame(row.reference(), fallback, "a copy, which the caller owns");
            }
        }
    }

    @Test
    void theExamplesOfTheReadme() {
        assertEquals("http://example.com/dir/img/a.png",
                AbsoluteURL.resolve("img/a.png", "http://example.com/dir/page.html"));
        assertEquals("//a", AbsoluteURL.resolveOrReference("//a", "xx"));
        Base base = new Base("http://example.com/dir/page.html");
        assertEquals("http://example.com/about", base.resolve("/about"));
        assertEquals(List.of("http://example.com/dir/a", "http://example.com/b", "http://c"),
                base.resolveAll(List.of("a", "/b", "//c")));
        AbsoluteURLException e = assertThrows(AbsoluteURLException.class, () -> AbsoluteURL.resolve("//a", "xx"));
        assertEquals(AbsoluteURLException.Kind.NO_SCHEME, e.kind());
        assertEquals("//a", e.reference());
        assertEquals("the base has no scheme to lend to the network-path reference \"//a\"", e.getMessage());
        assertEquals("the base has no host to lend to the absolute-path reference \"/a\\x0a\"",
                assertThrows(AbsoluteURLException.class, () -> new Base("/x/y").resolve("/a\n")).getMessage());
        assertTrue(AbsoluteURL.version().matches("[0-9]+\\.[0-9]+\\.[0-9]+"), AbsoluteURL.version());
    }

    private static final String NO_HOST = "the base has no host to lend to the absolute-path reference ";

    /** The failures of every form on one reference against a base without a host. */
    private static List<AbsoluteURLException> failures(String reference) {
        List<Executable> calls = List.of(() -> AbsoluteURL.resolve(reference, "x"),
                () -> AbsoluteURL.resolve(reference, "x"), // against the base it prepared
                () -> new Base("x").resolve(reference),
                () -> new Base("x").resolveAll(new String[] {"a", reference}),
                () -> new Base("x").resolveAll(List.of("a".repeat(20), reference)));
        List<AbsoluteURLException> failures = new ArrayList<>();
        for (Executable call : calls) {
            AbsoluteURLException e = assertThrows(AbsoluteURLException.class, call);
            assertSame(reference, e.reference(), "the reference, whole");
            failures.add(e);
        }
        return failures;
    }

    /** One line of printable characters: no control, DEL, separator, surrogate or replacement. */
    private static void assertOneLine(String message) {
        message.codePoints().forEach(c -> assertTrue(!Character.isISOControl(c) && c != 0x2028 && c != 0x2029
                && c != 0xfffd && Character.getType(c) != Character.SURROGATE,
                String.format("U+%04X in %s", c, message)));
    }

    /** The message is the library's: quoted and escaped, on one line of valid UTF-8, for each form. */
    @Test
    void theMessageNamesTheReferenceEscapedOnOneLine() {
        String[][] rows = {
            {"/a\"b\\c", "\"/a\\\"b\\\\c\""},
            {"/\t\n\r\u0000\u007f", "\"/\\x09\\x0a\\x0d\\x00\\x7f\""},
            {"/é€\ud83d\ude00\u00a0", "\"/é€\ud83d\ude00\u00a0\""},
            {"/\u0085\u2028\u2029", "\"/\\xc2\\x85\\xe2\\x80\\xa8\\xe2\\x80\\xa9\""},
            // Lone surrogates, which UTF-8 cannot hold, as the bytes of their values.
            {"/\ud800x\udc00", "\"/\\xed\\xa0\\x80x\\xed\\xb0\\x80\""},
            {"/a\ud83d", "\"/a\\xed\\xa0\\xbd\""},
        };
        for (String[] row : rows) {
            for (AbsoluteURLException e : failures(row[0])) {
                assertEquals(NO_HOST + row[1], e.getMessage());
                assertOneLine(e.getMessage());
            }
        }
        assertEquals("the base has no scheme to lend to the network-path reference \"//\\x7f\"",
                assertThrows(AbsoluteURLException.class, () -> new Base("/d/f").resolve("//\u007f")).getMessage());
        // Bytes that are not UTF-8 are shown as bytes; the text as it stands.
        byte[] bytes = {'/', (byte) 0xff, (byte) 0xc3, '(', 0x7f, (byte) 0xed, (byte) 0xa0, (byte) 0x80,
            (byte) 0xc3, (byte) 0xa9};
        AbsoluteURLException e = assertThrows(AbsoluteURLException.class,
                () -> AbsoluteURL.resolve(bytes, new byte[] {'x'}));
        assertEquals(NO_HOST + "\"/\\xff\\xc3(\\x7f\\xed\\xa0\\x80é\"", e.getMessage());
        assertEquals(new String(bytes, StandardCharsets.ISO_8859_1), e.reference());
    }

    /** Ten megabytes the base cannot serve: a short message that gives the whole length, the reference whole. */
    @Test
    void aLongReferenceGivesAShortMessageAndStaysWhole() throws Exception {
        String text = "/" + "é".repeat(5 << 20); // 10485761 bytes of UTF-8
        for (AbsoluteURLException e : failures(text)) {
            String message = e.getMessage();
            assertTrue(message.getBytes(StandardCharsets.UTF_8).length <= 1024, message);
            assertEquals(NO_HOST + "\"/" + "é".repeat(49) + "\"... (10485761 bytes)", message);
        }
        byte[] bytes = new byte[10 << 20];
        Arrays.fill(bytes, (byte) 0xff);
        bytes[0] = '/';
        AbsoluteURLException e = assertThrows(AbsoluteURLException.class,
                () -> AbsoluteURL.resolve(bytes, new byte[] {'x'}));
        assertTrue(e.getMessage().length() <= 1024, e.getMessage());
        assertTrue(e.getMessage().endsWith("\"... (10485760 bytes)"), e.getMessage());
        assertOneLine(e.getMessage());
        assertEquals(bytes.length, e.reference().length());
        // The library's bytes themselves are well-formed UTF-8.
        StandardCharsets.UTF_8.newDecoder().decode(ByteBuffer.wrap(Native.messageOfBytes(Native.NO_HOST, bytes)));
        StandardCharsets.UTF_8.newDecoder().decode(
                ByteBuffer.wrap(Native.messageOfText(Native.NO_HOST, "/\ud800".repeat(1000))));
    }

    /** A reference and a base of 1.1e9 bytes each: an answer past the longest array is an error that says so. */
    @Test
    void aByteAnswerLongerThanAnArrayIsAnErrorThatSaysSo() {
        OutOfMemoryError e = assertThrows(OutOfMemoryError.class,
                () -> AbsoluteURL.answerLength(1_100_000_000, 1_100_000_000, 0));
        assertEquals("absolute_url: the answer would be 2200000000 bytes, longer than an array can be", e.getMessage());
        assertThrows(OutOfMemoryError.class, () -> AbsoluteURL.answerLength(Integer.MAX_VALUE, 3, 2));
        assertEquals(Integer.MAX_VALUE, AbsoluteURL.answerLength(Integer.MAX_VALUE - 5, 7, 2));
        assertEquals(5, AbsoluteURL.answerLength(3, 4, 2));
    }

    @Test
    void nonAsciiTextAndLoneSurrogatesComeThroughUnitForUnit() {
        String[][] rows = {
            {"é/€/\ud83d\ude00", "http://h/d/f", "http://h/d/é/€/\ud83d\ude00"},
            {"\ud800x", "http://h/\udc00/f", "http://h/\udc00/\ud800x"},
            {"\udc00", "\ud800", "\udc00"},
            // A non-ASCII unit is never a letter, nor ':', '/' or '?'.
            {"é://x", "/d/f", "/d/é://x"},
            {"a", "/d/\u012f?/e", "/d/a"}, // U+012F is no '/' (0x2F)
            {"a", "/d/\u013f/e", "/d/\u013f/a"}, // nor U+013F a '?'
            {"//\u0101", "h\u0101://x", "//\u0101"}, // fails: no scheme; see below
            {"\u0161\u0161a", "http://h/d\ud83d/f", "http://h/d\ud83d/\u0161\u0161a"},
        };
        for (String[] row : rows) {
            String got = AbsoluteURL.resolveOrReference(row[0], row[1]);
            assertEquals(row[2], got, row[0] + " against " + row[1]);
            assertEquals(row[2], new Base(row[1]).resolveOrReference(row[0]));
        }
        assertEquals(AbsoluteURLException.Kind.NO_SCHEME,
                assertThrows(AbsoluteURLException.class, () -> AbsoluteURL.resolve("//\u0101", "h\u0101://x")).kind());
        assertEquals("http://h/\ud83d\ude00/\ud83d\ude01",
                new Base("http://h/\ud83d\ude00/x?q/").resolve("\ud83d\ude01"));
        assertEquals(AbsoluteURLException.Kind.NO_HOST,
                assertThrows(AbsoluteURLException.class, () -> new Base("ÿ://h/x").resolve("/a")).kind());
    }

    /** References about the head's length, of each shape, through every form: as the whole images plan. */
    @Test
    void referencesShorterAndLongerThanTheHeadAnswerAsTheirBytesDo() {
        List<String> references = new ArrayList<>();
        String letters = "abcdefghijklmnopqrstuvwxyz".repeat(40);
        for (int n : new int[] {0, 1, 7, 8, 9, 12, 14, 15, 16, 17, 18, 24, 100, 1000}) {
            String run = letters.substring(0, n);
            // U+013A and U+012F are no ':' or '/', whatever their low bytes say.
            for (String tail : new String[] {"", "://x/y", ":/x", ":x", "/a", "?q", ":://x", "é", "\u013a//x/y",
                "\u012fa"}) {
                references.add(run + tail);
                references.add(":" + run + tail);
                references.add("::" + run + tail);
            }
        }
        for (String base : new String[] {"http://h/d/f", "/d/f", "xx", "//h/x", "", "h\u00e9://x/y?q/z"}) {
            Base prepared = new Base(base);
            String[] all = prepared.resolveAllOrReference(references.toArray(new String[0]));
            for (int i = 0; i < references.size(); i++) {
                String reference = references.get(i);
                String shown = reference + " against " + base;
                assertEquals(expectedJoin(reference, base), all[i], "resolveAll: " + shown);
                assertEquals(all[i], prepared.resolveOrReference(reference), "Base.resolve: " + shown);
                assertEquals(all[i], AbsoluteURL.resolveOrReference(reference, base), "resolve: " + shown);
                assertEquals(all[i], AbsoluteURL.resolveOrReference(reference, base), "resolve again: " + shown);
            }
        }
    }

    /** One unit past the head: the reference is read whole, never its head and a unit beyond it. */
    @Test
    void aReferenceOneUnitLongerThanTheHeadIsReadWhole() {
        String[][] rows = {
            {"abcdefghijklmn://", "abcdefghijklmn://"},
            {"abcdefghijklmno:/", "http://h/d/abcdefghijklmno:/"},
            {"abcdefghijklmnop/", "http://h/d/abcdefghijklmnop/"},
            {"abcdefghijklmnopq", "http://h/d/abcdefghijklmnopq"},
        };
        Base base = new Base("http://h/d/f");
        for (String[] row : rows) {
            assertEquals(row[1], base.resolve(row[0]), row[0]);
            assertEquals(row[1], base.resolveAll(new String[] {row[0]})[0], row[0]);
        }
    }

    /**
     * The answer as the one-shot plan of the whole images gives it, cut from
     * the strings: the base's first units, then the reference's last.
     */
    private static String expectedJoin(String reference, String base) {
        long plan = Native.planOnce(Images.of(reference), reference.length(), Images.of(base), base.length());
        if (plan < 0) {
            return AbsoluteURL.failure(plan, reference, true);
        }
        return base.substring(0, Native.kept(plan)) + reference.substring(Native.skipped(plan));
    }

    /**
     * A crawler's bases, one per page, each page's links resolved one-shot,
     * through a Base made for the page, and as one batch (a page of 300
     * links among them): each answers as the plan of the whole images.
     */
    @Test
    void basesMadePerPage() {
        String[] links = {"img/a.png", "/abs/path", "//cdn.example/x.js", "../up", "?q=1", "#top", "",
            "https://other.example/y", ":a", "::", "abcdefghijklmnopq", "mailto:x", "\u00e9/\u013a"};
        String[] bases = {"http://example.com/d%d/page.html", "https://h%d.example/", "//h/%d/x?y/z",
            "/site/%d/index.html", "docs/%d/guide/", "x%d", "%d:", "h\u00e9%d://x/y?q/z",
            "http://example.com/" + "long/".repeat(60) + "%d/f"}; // lends past a byte
        for (int page = 0; page < 40; page++) {
            String base = String.format(bases[page % bases.length], page);
            String[] pageLinks = new String[page == 7 ? 300 : 7 + page % 5];
            for (int i = 0; i < pageLinks.length; i++) {
                pageLinks[i] = links[(page * 3 + i) % links.length];
            }
            Base prepared = new Base(base);
            Base batched = new Base(base);
            Base empty = new Base(base); // what it lends found by an empty batch
            assertEquals(0, empty.resolveAll(new String[0]).length);
            String[] all = batched.resolveAllOrReference(pageLinks);
            for (int i = 0; i < pageLinks.length; i++) {
                String link = pageLinks[i];
                String want = expectedJoin(link, base);
                String shown = link + " against " + base;
                assertEquals(want, AbsoluteURL.resolveOrReference(link, base), "resolve: " + shown);
                assertEquals(want, prepared.resolveOrReference(link), "Base.resolve: " + shown);
                assertEquals(want, all[i], "Base.resolveAll: " + shown);
                assertEquals(want, batched.resolveOrReference(link), "Base.resolve after its batch: " + shown);
                assertEquals(want, empty.resolveOrReference(link), "Base.resolve after an empty batch: " + shown);
            }
            assertArrayEquals(all, prepared.resolveAllOrReference(pageLinks), "a second batch against " + base);
        }
    }

    @Test
    void aBatchWithAFailingReferenceInTheMiddle() {
        String long1 = "x".repeat(40);
        String long2 = "http".repeat(10) + "://z/";
        String[] references = {"a", long1, "/b", "//c", long2 + "q", "d"};
        Base base = new Base("/d/f");
        AbsoluteURLException e = assertThrows(AbsoluteURLException.class, () -> base.resolveAll(references));
        assertEquals("/b", e.reference());
        assertEquals(AbsoluteURLException.Kind.NO_HOST, e.kind());
        assertArrayEquals(new String[] {"/d/a", "/d/" + long1, "/b", "//c", long2 + "q", "/d/d"},
                base.resolveAllOrReference(references));
        assertEquals(List.of("/d/a", "/d/" + long1, "/b", "//c", long2 + "q", "/d/d"),
                base.resolveAllOrReference(Arrays.asList(references)));
        assertEquals(List.of(), base.resolveAll(List.of()));
        assertThrows(UnsupportedOperationException.class, () -> base.resolveAll(List.of("a")).set(0, "b"));
    }

    @Test
    void nullArgumentsAreNamed() {
        Base base = new Base("http://h/d/f");
        Map<String, Executable> calls = new LinkedHashMap<>();
        calls.put("reference", () -> AbsoluteURL.resolve((String) null, "b"));
        calls.put("base", () -> AbsoluteURL.resolve("a", (String) null));
        calls.put("reference ", () -> AbsoluteURL.resolveOrReference((byte[]) null, new byte[0]));
        calls.put("base ", () -> AbsoluteURL.resolve(new byte[0], (byte[]) null));
        calls.put("base  ", () -> new Base(null));
        calls.put("reference  ", () -> base.resolve(null));
        calls.put("reference   ", () -> base.resolveOrReference(null));
        calls.put("references", () -> base.resolveAll((String[]) null));
        calls.put("references ", () -> base.resolveAll((List<String>) null));
        calls.put("references[1]", () -> base.resolveAll(new String[] {"a", null}));
        calls.put("references[2]", () -> base.resolveAllOrReference(Arrays.asList("a", "b", null)));
        calls.forEach((name, call) -> assertEquals(name.strip(),
                assertThrows(NullPointerException.class, call).getMessage()));
    }

    /** Statuses by name; any other is an internal error, even with the fallback. */
    @Test
    void aStatusThisLayerDoesNotKnowIsAnInternalError() {
        assertEquals(Native.NO_SCHEME, Native.planOfStatus(1));
        assertEquals(Native.NO_HOST, Native.planOfStatus(2));
        assertEquals(0, Native.planOfStatus(0));
        for (int status : new int[] {3, 4, 5, 99}) {
            long plan = Native.planOfStatus(status);
            IllegalStateException e = assertThrows(IllegalStateException.class,
                    () -> AbsoluteURL.failure(plan, "a", true));
            assertTrue(e.getMessage().endsWith("status " + status), e.getMessage());
        }
    }

    @Test
    void aBaseKeepsItsTextAndEqualsAnotherOfTheSameText() {
        Base base = new Base("http://h/d/f");
        assertEquals("http://h/d/f", base.text());
        assertEquals(new Base("http://h/d/f"), base);
        assertEquals(new Base("http://h/d/f").hashCode(), base.hashCode());
        assertTrue(!base.equals(new Base("http://h/d/g")));
    }

    @Test
    void oneBaseServesManyThreadsAtOnce() throws Exception {
        Base base = new Base("http://example.com/dir/sub/page.html?x=1");
        List<String> references = List.of("img/a.png", "/abs/path", "//cdn.example.net/lib.js",
                "https://other.org/x", "../up/file", "page2.html#frag", "?q=2", "a".repeat(30), ":é");
        List<String> want = base.resolveAll(references);
        ExecutorService pool = Executors.newFixedThreadPool(8);
        try {
            List<Future<Integer>> runs = new ArrayList<>();
            for (int t = 0; t < 8; t++) {
                runs.add(pool.submit(() -> {
                    int checked = 0;
                    for (int round = 0; round < 5000; round++) {
                        int i = round % references.size();
                        assertEquals(want.get(i), base.resolve(references.get(i)));
                        assertEquals(want.get(i), AbsoluteURL.resolve(references.get(i), base.text()));
                        if (round % 10 == 0) {
                            assertEquals(want, base.resolveAll(references));
                        }
                        checked++;
                    }
                    return checked;
                }));
            }
            for (Future<Integer> run : runs) {
                assertEquals(5000, run.get());
            }
        } finally {
            pool.shutdownNow();
        }
    }
}
