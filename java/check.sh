#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The jar's checks, against a native build that made it.
#
#   java/check.sh BUILD WORK [test|bench|readme]
#
# BUILD: a native build with the jar and its tests (cmake -S . -B BUILD
# -DBUILD_TESTING=ON && cmake --build BUILD; the JDK is the one BUILD was
# configured with, named in BUILD/java/check-paths.txt); WORK: a scratch
# folder, where everything is written.
#   test    the JUnit tests under -Xcheck:jni (the case table, the fuzz corpus
#           against BUILD's tool, errors, threads, bounded memory; a skipped,
#           aborted or failed test, or a warning of the JNI checks, fails),
#           the jar alone in an empty folder, the JNI library's own symbols,
#           the loader's errors, and javadoc -Xdoclint:all on the classes
#           (the default; the CTest test absolute_url_java runs this);
#   bench   java/bench/Bench.java against URI.resolve, new URL and the
#           floor (ABSOLUTE_URL_BENCH_ROUNDS=1: one round, a run that must
#           complete);
#   readme  the README's Maven install command (its block marked
#           maven-install) run as written, which
#           puts the jar and its POM into a local Maven repository (in WORK,
#           offline, Debian's mvn and Maven repository) as
#           org.absoluteurl:absolute-url:VERSION; then a user's project
#           (java/maven-consumer) that depends on it by those coordinates,
#           built and run, its output compared with what it must print; and
#           the README's Maven and Gradle coordinates held to that version.
# Packages: bash scripts/install-deps.sh java.
set -euo pipefail
# shellcheck source=scripts/face-check.sh
source "$(dirname "$0")/../scripts/face-check.sh"
for file in absolute-url.jar absolute-url.pom check-paths.txt; do
    [[ -f $build/java/$file ]] || { echo "$0: no $build/java/$file: build the jar first" >&2; exit 1; }
done
# The JDK's tools, the tests' jars and the JNI library, as BUILD has them
# (NAME=PATH lines).
path_of() { sed -n "s|^$1=||p" "$build/java/check-paths.txt"; }
java=$(path_of java) jar_tool=$(path_of jar_tool) javadoc=$(path_of javadoc) nm=$(path_of nm)
junit=$(path_of junit) tests_jar=$(path_of tests_jar) classes_jar=$(path_of classes_jar)
jni=$(path_of jni) other_copy=$(path_of other_copy) version_java=$(path_of version_java)
jar=$build/java/absolute-url.jar

step() { printf '\n-- java: %s\n' "$*"; }

check_test() {
    [[ -f $tests_jar && -f $junit ]] || { echo "$0: no $tests_jar or $junit: configure $build with -DBUILD_TESTING=ON" >&2; exit 1; }
    step "JUnit under -Xcheck:jni"
    local log=$work/junit.log
    ABSOLUTE_URL_SOURCE_DIR=$root ABSOLUTE_URL_NATIVE_TOOL=$tool \
        "$java" -Xcheck:jni -Xmx256m -jar "$junit" --disable-banner --disable-ansi-colors --details=tree \
        --fail-if-no-tests --class-path "$jar:$tests_jar" --scan-class-path "$tests_jar" >"$log" 2>&1 || {
        cat "$log"
        echo "$0: the JUnit tests failed" >&2
        exit 1
    }
    cat "$log"
    if grep -Eq '\[ +[1-9][0-9]* (tests|containers) (skipped|aborted|failed) +\]|WARNING in native method' "$log"; then
        echo "$0: a JUnit test was skipped, aborted or failed, or the JNI checks warned" >&2
        exit 1
    fi
    step "the jar alone"
    bash "$root/java/tests/jar_alone.sh" "$java" "$jar" "$work/jar-alone"
    if [[ -n $other_copy ]]; then
        step "the JNI library's own symbols"
        bash "$root/java/tests/own_symbols.sh" "$nm" "$jni" "$java" "$jar" "$other_copy" "$work/own-symbols"
    fi
    step "the loader's errors"
    bash "$root/java/tests/loader.sh" "$java" "$jar_tool" "$jar" "$classes_jar" "$(dirname "$jni")" "$work/loader"
    step "the Javadoc"
    local main=$root/java/src/main/java/org/absoluteurl
    "$javadoc" -Xdoclint:all -Werror -quiet --release 17 -encoding UTF-8 -d "$work/javadoc" \
        "$main/AbsoluteURL.java" "$main/AbsoluteURLException.java" "$main/Base.java" "$main/Images.java" \
        "$main/Native.java" "$version_java"
    echo "javadoc -Xdoclint:all: no warning"
}

check_bench() {
    local rounds=()
    [[ ${ABSOLUTE_URL_BENCH_ROUNDS:-} != 1 ]] || rounds=(--rounds 1)
    "$java" -cp "$jar" "$root/java/bench/Bench.java" "$root/bench/links" "${rounds[@]}"
}

check_readme() {
    command -v mvn >/dev/null || { echo "$0: no mvn: bash scripts/install-deps.sh java" >&2; exit 1; }
    rm -rf "${work:?}/home" "$work/tmp" "$work/tree" "$work/consumer"
    mkdir -p "$work/home" "$work/tmp" "$work/tree"

    # The user's home, Maven's and the JVM's, and their temporary folder, in
    # WORK; no ~/.mavenrc nor /etc/mavenrc.
    export HOME=$work/home MAVEN_SKIP_RC=1
    export MAVEN_OPTS="-Duser.home=$work/home -Djava.io.tmpdir=$work/tmp -XX:-UsePerfData"
    version=$(sed -n 's|^  <version>\(.*\)</version>$|\1|p' "$build/java/absolute-url.pom")
    [[ -n $version ]] || { echo "$0: no version in $build/java/absolute-url.pom" >&2; exit 1; }

    # The README's install command (its block marked maven-install), run from a
    # tree whose build/ is BUILD.
    ln -s "$root/java" "$work/tree/java"
    ln -s "$build" "$work/tree/build"
    step "the README's install command"
    local q
    printf -v q %q "$work/tree"
    /usr/bin/python3 "$root/scripts/readme_check.py" --leg java --work "$work/readme" --run maven-install script \
        "grep -q :install-file block.txt && cd $q && bash -euo pipefail \"\$OLDPWD/block.txt\""
    installed=$work/home/.m2/repository/org/absoluteurl/absolute-url/$version
    cmp "$build/java/absolute-url.jar" "$installed/absolute-url-$version.jar"
    cmp "$build/java/absolute-url.pom" "$installed/absolute-url-$version.pom"
    echo "installed as org.absoluteurl:absolute-url:$version in ~/.m2/repository"

    # A user's project that takes the jar by its coordinates, with the same
    # settings; only the program's output on standard output (-q), but for the
    # ANSI resets that Debian's mvn writes around it even in batch mode.
    step "a project that depends on org.absoluteurl:absolute-url:$version"
    cp -R "$root/java/maven-consumer" "$work/consumer"
    rm -rf "$work/consumer/target"
    (cd "$work/consumer" && mvn -o -q -B -s "$root/java/maven-settings.xml" -Daether.offline.protocols=file \
        -Dabsolute-url.version="$version" compile exec:java) >"$work/consumer.out" 2>"$work/consumer.err" || {
        cat "$work/consumer.out" "$work/consumer.err"
        echo "$0: the Maven project failed" >&2
        exit 1
    }
    sed -i $'s/\e\\[0m//g' "$work/consumer.out" "$work/consumer.err"
    if ! { cat "$root/java/maven-consumer/expected.txt"; echo "absolute-url $version"; } |
        diff -u - "$work/consumer.out"; then
        echo "$0: the Maven project printed otherwise" >&2
        exit 1
    fi
    [[ ! -s $work/consumer.err ]] || { cat "$work/consumer.err"; echo "$0: the Maven project wrote to standard error" >&2; exit 1; }
    # The jar deletes the library it loaded from its temporary folder.
    leftover=$(find "$work/tmp" -mindepth 1 -print -quit)
    [[ -z $leftover ]] || { echo "$0: left behind in the temporary folder: $leftover" >&2; exit 1; }
    echo "the project built against the installed jar and printed what it must"

    # The coordinates the README gives Maven and Gradle users.
    for line in "  <version>$version</version>" "dependencies { implementation 'org.absoluteurl:absolute-url:$version' }" \
        "repositories { mavenLocal() }"; do
        grep -qF -- "$line" <(awk '/^### /{ section = ($0 == "### Java: Maven") } section' "$root/README.md") || {
            echo "$0: README.md's \"Java: Maven\" lacks: $line" >&2
            exit 1
        }
    done
    echo "the README's Maven and Gradle coordinates are org.absoluteurl:absolute-url:$version"
}

"check_$mode"
