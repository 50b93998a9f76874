#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The JNI library exports its JNI entry points alone (its dynamic symbols
# listed with nm), and answers with its own copy of the library's functions
# when another copy is loaded ahead of it.
#
# Usage: own_symbols.sh NM LIBRARY JAVA JAR OTHER_COPY SCRATCH
set -euo pipefail
nm=$1 library=$2 java=$3 jar=$4 other=$5 scratch=$6

symbols=$("$nm" -D --defined-only "$library" | awk '{print $NF}')
if ! grep -q '^Java_org_absoluteurl_Native_' <<<"$symbols"; then
    printf 'no JNI entry points among the dynamic symbols of %s:\n%s\n' "$library" "$symbols" >&2
    exit 1
fi
others=$(grep -v '^Java_org_absoluteurl_Native_' <<<"$symbols" || true)
if [[ -n $others ]]; then
    printf '%s exports more than its JNI entry points:\n%s\n' "$library" "$others" >&2
    exit 1
fi

rm -rf "$scratch"
mkdir -p "$scratch/tmp"
cat >"$scratch/Example.java" <<'JAVA'
import org.absoluteurl.AbsoluteURL;
import org.absoluteurl.Base;

public class Example {
    public static void main(String[] args) {
        System.out.println(AbsoluteURL.resolve("img/a.png", "http://example.com/dir/page.html"));
        System.out.println(AbsoluteURL.resolve("/x".getBytes(), "http://h/d/f".getBytes()).length);
        System.out.println(new Base("http://h/d/f").resolveAll(java.util.List.of("a", "/b", "//c", "q".repeat(20))));
    }
}
JAVA
got=$(cd "$scratch" && env -u CLASSPATH -u LD_LIBRARY_PATH LD_PRELOAD="$other" "$java" -Xcheck:jni \
    -Djava.io.tmpdir="$scratch/tmp" -cp "$jar" Example.java 2>&1) || true
want="http://example.com/dir/img/a.png
10
[http://h/d/a, http://h/b, http://c, http://h/d/$(printf 'q%.0s' {1..20})]"
if [[ $got != "$want" ]]; then
    printf 'with another copy of the library loaded first, the jar printed:\n%s\nnot:\n%s\n' "$got" "$want" >&2
    exit 1
fi
echo "the JNI library exports its entry points alone and answers with its own functions"
