// SPDX-License-Identifier: MIT
// The jar against java.net.URI.resolve and new URL(URL, String), per
// reference, on the link sets of bench/links (a base, then one reference a
// line), beside the floor: the answer joined from its two parts, already
// known (prefix.concat(rest)), the least that any answer of a new String
// costs. Each contender warmed up, then timed in turn, round after round, so
// that a slow spell of a shared machine touches them all alike; the fastest
// round of each, in ns per reference, with the crossing into the library
// and the answer's String included.
//
// One base for the whole set, then a base per page, as a crawler makes one
// for each page it reads: 4,096 different pages (the set's base, its
// directory one of 4,096), each with 7 links (the realistic set) or 87 (of
// the documentation set, from a different link on each page); the base is
// made per page by each contender (new URI, new Base), inside the timing.
//
// Usage: java -cp absolute-url.jar java/bench/Bench.java bench/links [--rounds N]
import java.net.MalformedURLException;
import java.net.URI;
import java.net.URL;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.ToLongFunction;
import org.absoluteurl.AbsoluteURL;
import org.absoluteurl.Base;

public class Bench {
    interface Round {
        long run(); // returns something of the answers, so that none is skipped
    }

    static long sink;

    static double[] measure(List<Round> rounds, int count, int times) {
        long[] loops = new long[rounds.size()];
        for (int c = 0; c < rounds.size(); c++) { // warm-up: the JIT compiles each path first
            for (long end = System.nanoTime() + 1_000_000_000L; System.nanoTime() < end;) {
                sink += rounds.get(c).run();
            }
        }
        for (int c = 0; c < rounds.size(); c++) {
            for (int n = 1;; n *= 2) {
                long start = System.nanoTime();
                for (int i = 0; i < n; i++) {
                    sink += rounds.get(c).run();
                }
                if (System.nanoTime() - start > 20_000_000L) {
                    loops[c] = n;
                    break;
                }
            }
        }
        double[] best = new double[rounds.size()];
        Arrays.fill(best, Double.MAX_VALUE);
        for (int r = 0; r < times; r++) {
            for (int c = 0; c < rounds.size(); c++) {
                long start = System.nanoTime();
                for (long i = 0; i < loops[c]; i++) {
                    sink += rounds.get(c).run();
                }
                best[c] = Math.min(best[c], (System.nanoTime() - start) / (double) (loops[c] * count));
            }
        }
        return best;
    }

    static long each(String[] references, ToLongFunction<String> call) {
        long total = 0;
        for (String reference : references) {
            total += call.applyAsLong(reference);
        }
        return total;
    }

    /** The answer's two parts, the kept prefix and the rest, as the jar answers. */
    static String[] parts(String reference, String base) {
        String answer = AbsoluteURL.resolveOrReference(reference, base);
        int kept = answer.length() - reference.length();
        return kept >= 0 && answer.endsWith(reference) ? new String[] {answer.substring(0, kept), reference}
                : new String[] {answer.substring(0, answer.length() / 2), answer.substring(answer.length() / 2)};
    }

    static long floor(String[][] parts) {
        long total = 0;
        for (String[] part : parts) {
            total += part[0].concat(part[1]).length();
        }
        return total;
    }

    static long uri(URI base, String reference) {
        try {
            return base.resolve(reference).toString().length();
        } catch (IllegalArgumentException e) {
            return 0;
        }
    }

    /**
     * One line a contender: ns per reference, and how many times the floor
     * and URI.resolve in the same run; a Base's making, ns per page, against
     * one one-shot resolve call per link.
     */
    static void report(String set, Map<String, Round> contenders, int count, int times) {
        List<String> names = new ArrayList<>(contenders.keySet());
        double[] ns = measure(new ArrayList<>(contenders.values()), count, times);
        double uri = ns[names.indexOf("URI.resolve")];
        double floor = ns[names.indexOf("floor")];
        for (int c = 0; c < ns.length; c++) {
            System.out.printf("%-26s %-22s %8.1f ns %6.2fx floor %6.1fx faster than URI%n", set, names.get(c), ns[c],
                    ns[c] / floor, uri / ns[c]);
        }
    }

    public static void main(String[] args) throws Exception {
        Path links = Path.of(args[0]);
        int times = args.length > 2 && args[1].equals("--rounds") ? Integer.parseInt(args[2]) : 15;
        System.out.printf("%-26s %-22s %11s %12s %26s%n", "links", "contender", "per link", "x floor", "");
        Map<String, String[]> sets = new LinkedHashMap<>();
        for (String name : new String[] {"realistic", "documentation"}) {
            List<String> lines = new ArrayList<>(Files.readAllLines(links.resolve(name + ".txt")));
            String text = lines.remove(0);
            String[] references = lines.toArray(new String[0]);
            sets.put(name, references);
            sets.put(name + " base", new String[] {text});
            URI uri = new URI(text);
            URL url = new URL(text);
            Base base = new Base(text);
            String[][] parts = Arrays.stream(references).map(r -> parts(r, text)).toArray(String[][]::new);
            Map<String, Round> contenders = new LinkedHashMap<>();
            contenders.put("URI.resolve", () -> each(references, r -> uri(uri, r)));
            contenders.put("new URL", () -> each(references, r -> {
                try {
                    return new URL(url, r).toString().length();
                } catch (MalformedURLException e) {
                    return 0;
                }
            }));
            contenders.put("floor", () -> floor(parts));
            contenders.put("resolve", () -> each(references, r -> AbsoluteURL.resolveOrReference(r, text).length()));
            contenders.put("Base.resolve", () -> each(references, r -> base.resolveOrReference(r).length()));
            contenders.put("Base.resolveAll", () -> base.resolveAllOrReference(references).length);
            report(name + " (" + references.length + ")", contenders, references.length, times);
        }
        // A base per page: 4,096 pages, each its own base and links.
        int pages = 4096;
        for (int perPage : new int[] {7, 87}) {
            String set = perPage <= 7 ? "realistic" : "documentation";
            String[] all = sets.get(set);
            String text = sets.get(set + " base")[0];
            int slash = text.lastIndexOf('/') + 1;
            String[] bases = new String[pages];
            String[][] pageLinks = new String[pages][];
            String[][][] parts = new String[pages][][];
            for (int p = 0; p < pages; p++) {
                bases[p] = text.substring(0, slash) + "d" + p + "/" + text.substring(slash);
                pageLinks[p] = new String[perPage];
                for (int i = 0; i < perPage; i++) {
                    pageLinks[p][i] = all[(p * 13 + i) % all.length];
                }
                String pageBase = bases[p];
                parts[p] = Arrays.stream(pageLinks[p]).map(r -> parts(r, pageBase)).toArray(String[][]::new);
            }
            Map<String, Round> contenders = new LinkedHashMap<>();
            contenders.put("URI.resolve", () -> {
                long total = 0;
                for (int p = 0; p < pages; p++) {
                    URI uri = URI.create(bases[p]);
                    total += each(pageLinks[p], r -> uri(uri, r));
                }
                return total;
            });
            contenders.put("floor", () -> {
                long total = 0;
                for (int p = 0; p < pages; p++) {
                    total += floor(parts[p]);
                }
                return total;
            });
            contenders.put("resolve", () -> {
                long total = 0;
                for (int p = 0; p < pages; p++) {
                    String pageBase = bases[p];
                    total += each(pageLinks[p], r -> AbsoluteURL.resolveOrReference(r, pageBase).length());
                }
                return total;
            });
            contenders.put("Base.resolve", () -> {
                long total = 0;
                for (int p = 0; p < pages; p++) {
                    Base base = new Base(bases[p]);
                    total += each(pageLinks[p], r -> base.resolveOrReference(r).length());
                }
                return total;
            });
            contenders.put("Base.resolveAll", () -> {
                long total = 0;
                for (int p = 0; p < pages; p++) {
                    total += new Base(bases[p]).resolveAllOrReference(pageLinks[p]).length;
                }
                return total;
            });
            // The making alone, spread over the page's links: times perPage, a Base's cost.
            contenders.put("new Base", () -> {
                long total = 0;
                for (int p = 0; p < pages; p++) {
                    total += new Base(bases[p]).hashCode();
                }
                return total;
            });
            report("base per page (" + perPage + ")", contenders, pages * perPage, times);
        }
        if (sink == 42) {
            System.out.println();
        }
    }
}
