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
// made per page by each contender (new URI, new Base), inside the timing, and
// the one-shot calls take each page's base with each link.
//
// Usage: java -cp absolute-url.jar java/bench/Bench.java bench/links [--rounds N]
import java.lang.invoke.MethodHandle;
import java.lang.invoke.MethodHandles;
import java.lang.invoke.MethodType;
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

    // The crossing alone: the jar's own call into the library with a head,
    // its arguments and its answer primitives alone, on what an empty base
    // lends (the jar's classes are on the class path, open to this one).
    static final MethodHandle CROSSING = crossing();

    static MethodHandle crossing() {
        try {
            Class<?> type = Class.forName("org.absoluteurl.Native");
            return MethodHandles.privateLookupIn(type, MethodHandles.lookup()).findStatic(type, "planHead",
                    MethodType.methodType(long.class, long.class, long.class, long.class, long.class, long.class,
                            int.class));
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException(e);
        }
    }

    static long cross(String reference) {
        try {
            return (long) CROSSING.invokeExact(0L, 0L, 0L, 0L, 0L, reference.length());
        } catch (Throwable e) {
            throw new IllegalStateException(e);
        }
    }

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

    /**
     * The answer's two parts, the kept prefix and the rest, as the jar
     * answers; then the base and the reference they are cut from, and where.
     */
    static Object[] parts(String reference, String base) {
        String answer = AbsoluteURL.resolveOrReference(reference, base);
        for (int skipped = 0; skipped <= reference.length(); skipped++) {
            String rest = reference.substring(skipped);
            int kept = answer.length() - rest.length();
            if (kept >= 0 && kept <= base.length() && answer.equals(base.substring(0, kept) + rest)) {
                return new Object[] {base.substring(0, kept), rest, base, reference, kept, skipped};
            }
        }
        throw new IllegalStateException(answer + " is no prefix of " + base + " and rest of " + reference);
    }

    /** The floor: the answer joined from its two parts, already cut. */
    static long floor(Object[][] parts) {
        long total = 0;
        for (Object[] part : parts) {
            total += ((String) part[0]).concat((String) part[1]).length();
        }
        return total;
    }

    /** The answer cut from the base and the reference, where it is known to be, and joined. */
    static long cutFloor(Object[][] parts) {
        long total = 0;
        for (Object[] part : parts) {
            String reference = (String) part[3];
            int skipped = (Integer) part[5];
            String rest = skipped == 0 ? reference : reference.substring(skipped);
            total += ((String) part[2]).substring(0, (Integer) part[4]).concat(rest).length();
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
     * One line a contender: ns per reference, and how many times the floor,
     * the cut floor and URI.resolve in the same run.
     */
    static void report(String set, Map<String, Round> contenders, int count, int times) {
        List<String> names = new ArrayList<>(contenders.keySet());
        double[] ns = measure(new ArrayList<>(contenders.values()), count, times);
        double uri = ns[names.indexOf("URI.resolve")];
        double floor = ns[names.indexOf("floor")];
        double cut = ns[names.indexOf("floor, cut")];
        for (int c = 0; c < ns.length; c++) {
            System.out.printf("%-22s %-16s %7.1f ns %6.2fx %6.2fx %6.1fx%n", set, names.get(c), ns[c], ns[c] / floor,
                    ns[c] / cut, uri / ns[c]);
        }
    }

    public static void main(String[] args) throws Exception {
        Path links = Path.of(args[0]);
        int times = args.length > 2 && args[1].equals("--rounds") ? Integer.parseInt(args[2]) : 15;
        System.out.println("ns per link; times the floor (the answer joined from its two parts, known), the cut floor");
        System.out.println("(the parts cut from the base and the reference, then joined) and faster than URI.resolve");
        System.out.printf("%-22s %-16s %10s %7s %7s %7s%n", "links", "contender", "per link", "floor", "cut", "URI");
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
            Object[][] parts = Arrays.stream(references).map(r -> parts(r, text)).toArray(Object[][]::new);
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
            contenders.put("floor, cut", () -> cutFloor(parts));
            contenders.put("the crossing", () -> each(references, Bench::cross));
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
            Object[][][] parts = new Object[pages][][];
            for (int p = 0; p < pages; p++) {
                bases[p] = text.substring(0, slash) + "d" + p + "/" + text.substring(slash);
                pageLinks[p] = new String[perPage];
                for (int i = 0; i < perPage; i++) {
                    pageLinks[p][i] = all[(p * 13 + i) % all.length];
                }
                String pageBase = bases[p];
                parts[p] = Arrays.stream(pageLinks[p]).map(r -> parts(r, pageBase)).toArray(Object[][]::new);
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
            contenders.put("floor, cut", () -> {
                long total = 0;
                for (int p = 0; p < pages; p++) {
                    total += cutFloor(parts[p]);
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
            report("a base a page (" + perPage + ")", contenders, pages * perPage, times);
        }
        // What making a Base costs: its first link, less a later one, against
        // a one-shot call on one base; 4,096 pages, one link each.
        String[] all = sets.get("realistic");
        String text = sets.get("realistic base")[0];
        String link = all[0];
        String[] bases = new String[pages];
        Base[] made = new Base[pages];
        int slash = text.lastIndexOf('/') + 1;
        for (int p = 0; p < pages; p++) {
            bases[p] = text.substring(0, slash) + "d" + p + "/" + text.substring(slash);
            made[p] = new Base(bases[p]);
            made[p].resolve(link);
        }
        Map<String, Round> contenders = new LinkedHashMap<>();
        contenders.put("first", () -> {
            long total = 0;
            for (int p = 0; p < pages; p++) {
                total += new Base(bases[p]).resolveOrReference(link).length();
            }
            return total;
        });
        contenders.put("later", () -> {
            long total = 0;
            for (int p = 0; p < pages; p++) {
                total += made[p].resolveOrReference(link).length();
            }
            return total;
        });
        contenders.put("one-shot", () -> {
            long total = 0;
            for (int p = 0; p < pages; p++) {
                total += AbsoluteURL.resolveOrReference(link, text).length();
            }
            return total;
        });
        double[] ns = measure(new ArrayList<>(contenders.values()), pages, times);
        System.out.printf("making a Base: its first link %.1f ns, a later one %.1f ns: %.1f ns, %.2f one-shot calls"
                + " (%.1f ns)%n", ns[0], ns[1], ns[0] - ns[1], (ns[0] - ns[1]) / ns[2], ns[2]);
        if (sink == 42) {
            System.out.println();
        }
    }
}
