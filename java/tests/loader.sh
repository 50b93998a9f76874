#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The loader's errors say why: a temporary folder that allows no library to
# be loaded from it (mounted noexec) is named with the two ways out, and a
# library on java.library.path already loaded by another class loader is
# the error's cause and in its text.
#
# Usage: loader.sh JAVA JAR_TOOL JAR CLASSES_JAR NATIVE_DIR SCRATCH
set -euo pipefail
java=$1 jar_tool=$2 jar=$3 classes=$4 native=$5 scratch=$6
rm -rf "$scratch"
mkdir -p "$scratch/tmp"
cd "$scratch"
fail() {
    printf '%s; it printed:\n%s\n' "$1" "$2" >&2
    exit 1
}
expect() { # OUTPUT TEXT...
    local text
    for text in "${@:2}"; do
        [[ $1 == *"$text"* ]] || fail "no \"$text\" in the error" "$1"
    done
}

cat >Example.java <<'JAVA'
public class Example {
    public static void main(String[] args) {
        System.out.println(org.absoluteurl.AbsoluteURL.resolve("a", "http://h/d/f"));
    }
}
JAVA

# A temporary folder mounted noexec, in a mount namespace of its own; where
# the system allows none, a library the loader refuses stands for it.
mkdir noexec
if unshare -rm true 2>/dev/null; then
    # shellcheck disable=SC2016 # expanded by the inner shell
    got=$(unshare -rm bash -c 'mount -t tmpfs -o noexec tmpfs noexec && "$@"' bash \
        env -u CLASSPATH -u LD_LIBRARY_PATH "$java" -Djava.io.tmpdir="$scratch/noexec" -cp "$jar" \
        Example.java 2>&1 || true)
    expect "$got" "failed to map segment"
    echo "a temporary folder mounted noexec"
else
    cp "$jar" refused.jar
    platform=$("$jar_tool" --list --file "$jar" | sed -n 's|^org/absoluteurl/native/\([^/]*\)/.*\.so$|\1|p')
    mkdir -p "refused/org/absoluteurl/native/$platform"
    echo 'not a library' >"refused/org/absoluteurl/native/$platform/libabsolute_url_jni.so"
    "$jar_tool" --update --file refused.jar -C refused org
    got=$(env -u CLASSPATH -u LD_LIBRARY_PATH "$java" -Djava.io.tmpdir="$scratch/noexec" -cp refused.jar \
        Example.java 2>&1 || true)
    echo "no mount namespace here: a library the loader refuses"
fi
expect "$got" "UnsatisfiedLinkError: absolute_url: cannot load the jar's library unpacked into the temporary folder $scratch/noexec (" \
    "set java.io.tmpdir to a folder" "java.library.path" "Caused by: java.lang.UnsatisfiedLinkError"
[[ -z $(find noexec -mindepth 1) ]] || fail "the temporary folder is not left empty" "$(find noexec)"

# The library from java.library.path in two class loaders: the second gets
# the first's error, kept.
cat >Loaders.java <<'JAVA'
import java.lang.reflect.InvocationTargetException;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;

public class Loaders {
    public static void main(String[] args) throws Exception {
        URL[] classes = {Path.of(args[0]).toUri().toURL()};
        for (int i = 0; i < 2; i++) {
            ClassLoader loader = new URLClassLoader(classes, ClassLoader.getPlatformClassLoader());
            try {
                System.out.println(Class.forName("org.absoluteurl.AbsoluteURL", true, loader)
                        .getMethod("version").invoke(null));
            } catch (InvocationTargetException e) {
                System.out.println(e.getCause());
                System.out.println("cause: " + e.getCause().getCause());
            }
        }
    }
}
JAVA
got=$(env -u CLASSPATH -u LD_LIBRARY_PATH "$java" -Djava.library.path="$native" Loaders.java "$classes" 2>&1 || true)
expect "$got" "absolute_url: the jar holds no library for" "absolute_url_jni from java.library.path failed: " \
    "already loaded in another classloader" "cause: java.lang.UnsatisfiedLinkError: "
[[ $got =~ ^[0-9]+\.[0-9]+\.[0-9]+$'\n' ]] || fail "the first class loader did not load the library" "$got"
echo "the loader's errors name the folder, the ways out and the cause"
