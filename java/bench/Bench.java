// SPDX-License-Identifier: MIT
// The jar against java.net.URI.resolve and new URL(URL, String), per
// reference, on the link sets of bench/links (a base, then one reference a
// line): each contender warmed up, then timed in turn, round after round, so
// that a slow spell of a shared machine touches them all alike; the fastest
// round of each, in ns per reference, with the crossing into the library
// and the answer's String included.
//
// Usage: java -cp absolute-url.jar java/bench/Bench.java bench/links [--rounds N]
import java.net.MalformedURLException;
import java.net.URI;
import java.net.URL;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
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
        java.util.Arrays.fill(best, Double.MAX_VALUE);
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

    public static void main(String[] args) throws Exception {
        Path links = Path.of(args[0]);
        int times = args.length > 2 && args[1].equals("--rounds") ? Integer.parseInt(args[2]) : 15;
        System.out.printf("%-28s %10s %10s %22s %22s %22s%n", "links", "URI", "new URL", "resolve", "Base.resolve",
                "Base.resolveAll");
        for (String name : new String[] {"realistic", "documentation"}) {
            List<String> lines = new ArrayList<>(Files.readAllLines(links.resolve(name + ".txt")));
            String text = lines.remove(0);
            String[] references = lines.toArray(new String[0]);
            URI uri = new URI(text);
            URL url = new URL(text);
            Base base = new Base(text);
            Map<String, Round> contenders = new LinkedHashMap<>();
            contenders.put("URI", () -> each(references, r -> {
                try {
                    return uri.resolve(r).toString().length();
                } catch (IllegalArgumentException e) {
                    return 0;
                }
            }));
            contenders.put("new URL", () -> each(references, r -> {
                try {
                    return new URL(url, r).toString().length();
                } catch (MalformedURLException e) {
                    return 0;
                }
            }));
            contenders.put("resolve", () -> each(references, r -> AbsoluteURL.resolveOrReference(r, text).length()));
            contenders.put("Base.resolve", () -> each(references, r -> base.resolveOrReference(r).length()));
            contenders.put("Base.resolveAll", () -> base.resolveAllOrReference(references).length);
            double[] ns = measure(new ArrayList<>(contenders.values()), references.length, times);
            System.out.printf("%-28s %7.1f ns %7.1f ns %8.1f ns (%5.1fx) %8.1f ns (%5.1fx) %8.1f ns (%5.1fx)%n",
                    name + " (" + references.length + ")", ns[0], ns[1], ns[2], ns[0] / ns[2], ns[3], ns[0] / ns[3],
                    ns[4], ns[0] / ns[4]);
        }
        if (sink == 42) {
            System.out.println();
        }
    }
}
