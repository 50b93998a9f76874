#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The jar on its own: copied into an empty folder and run from there with
# nothing else on the class path and no library path of the user's, it
# unpacks its library into a private folder of an empty temporary folder,
# answers, and leaves that folder empty.
#
# Usage: jar_alone.sh JAVA JAR SCRATCH
set -euo pipefail
java=$1 jar=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch/tmp"
cp "$jar" "$scratch/absolute-url.jar"
cat >"$scratch/Example.java" <<'JAVA'
import org.absoluteurl.AbsoluteURL;
import org.absoluteurl.Base;

public class Example {
    public static void main(String[] args) {
        System.out.println(AbsoluteURL.resolve("img/a.png", "http://example.com/dir/page.html"));
        System.out.println(new Base("http://h/d/f").resolveAll(java.util.List.of("a", "/b", "//c")));
    }
}
JAVA
cd "$scratch"
got=$(env -u CLASSPATH -u LD_LIBRARY_PATH "$java" -Xcheck:jni -Djava.io.tmpdir="$scratch/tmp" \
    -cp absolute-url.jar Example.java 2>&1)
want='http://example.com/dir/img/a.png
[http://h/d/a, http://h/b, http://c]'
if [[ $got != "$want" ]]; then
    printf 'the jar alone printed:\n%s\nnot:\n%s\n' "$got" "$want" >&2
    exit 1
fi
left=$(find "$scratch/tmp" -mindepth 1)
if [[ -n $left ]]; then
    printf 'the jar left in its temporary folder:\n%s\n' "$left" >&2
    exit 1
fi
echo "the jar alone answered; nothing left behind"
