#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The jar through Maven, offline with Debian's mvn and Debian's Maven
# repository: the README's install command ("Java: Maven") run as written,
# which puts the native build's jar and its POM into a local Maven
# repository as org.absoluteurl:absolute-url:VERSION; then a user's project
# (java/maven-consumer) that depends on it by those coordinates, built and
# run, its output compared with what it must print; and the README's Maven
# and Gradle coordinates held to the version the jar was installed as.
#
#   bash java/maven-check.sh BUILD_DIR WORK_DIR
#
# BUILD_DIR: a native build with the jar (java/absolute-url.jar and its
# absolute-url.pom). Everything Maven writes, the local repository (as
# ~/.m2/repository) and the temporary files included, stays in WORK_DIR.
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 BUILD_DIR WORK_DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
for file in absolute-url.jar absolute-url.pom; do
    [[ -f $build/java/$file ]] || { echo "$0: no $build/java/$file: build the jar first" >&2; exit 1; }
done
command -v mvn >/dev/null || { echo "$0: no mvn: bash scripts/install-deps.sh java" >&2; exit 1; }
mkdir -p "$2"
work=$(cd "$2" && pwd)
[[ $work != / ]] || { echo "$0: WORK_DIR must be a folder of its own" >&2; exit 2; }
rm -rf "${work:?}/home" "$work/tmp" "$work/tree" "$work/consumer"
mkdir -p "$work/home" "$work/tmp" "$work/tree"

# The user's home, Maven's and the JVM's, and their temporary folder, in
# WORK_DIR; no ~/.mavenrc nor /etc/mavenrc.
export HOME=$work/home MAVEN_SKIP_RC=1
export MAVEN_OPTS="-Duser.home=$work/home -Djava.io.tmpdir=$work/tmp -XX:-UsePerfData"
version=$(sed -n 's|^  <version>\(.*\)</version>$|\1|p' "$build/java/absolute-url.pom")
[[ -n $version ]] || { echo "$0: no version in $build/java/absolute-url.pom" >&2; exit 1; }

# The README's install command (its block marked maven-install), run from a
# tree whose build/ is BUILD_DIR.
ln -s "$root/java" "$work/tree/java"
ln -s "$build" "$work/tree/build"
echo "-- maven: the README's install command"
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
echo "-- maven: a project that depends on org.absoluteurl:absolute-url:$version"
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
