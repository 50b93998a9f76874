# SPDX-License-Identifier: MIT
"""Builds absolute_url._native from the library's own sources: those of the
checkout around this folder, or, in an sdist, the copy it carries in csrc/;
or links it against the shared library (ABSOLUTE_URL_SHARED_LIBRARY_DIR).
The version is the library's, read from its header."""
import atexit
import os
import re
import shutil
import sys
import tempfile
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.sdist import sdist

HERE = Path(__file__).resolve().parent

# What the module compiles of the library, and what an sdist carries of it:
# these, and every header beside the splice.
LIBRARY_FILES = [
    "src/resolve.cpp",
    "include/absolute_url.h",
    "include/absolute_url_version.h",
    "LICENSE",
]


def library_root() -> Path:
    for root in (HERE / "csrc", HERE.parent):
        if all((root / name).is_file() for name in LIBRARY_FILES):
            return root
    sys.exit("absolute_url: the library's sources are neither in csrc/ (an sdist) nor around "
             "this folder (a checkout)")


ROOT = library_root()
LIBRARY_FILES += sorted(f"src/{header.name}" for header in (ROOT / "src").glob("*.h"))


def library_version() -> str:
    header = (ROOT / "include" / "absolute_url_version.h").read_text(encoding="utf-8")
    match = re.search(r'#define ABSOLUTE_URL_VERSION "([^"]+)"', header)
    if match is None:
        sys.exit("absolute_url: no ABSOLUTE_URL_VERSION in absolute_url_version.h")
    return match.group(1)


class SdistWithLibrary(sdist):
    """An sdist that builds on its own: the library's sources go into csrc/."""

    def make_release_tree(self, base_dir, files):
        # The extension names the checkout's library sources by paths that
        # leave this folder ("../src/..."); copied as named they would land
        # outside the release tree, in the checkout itself. They travel in
        # csrc/ instead.
        inside = [name for name in files if not os.path.normpath(name).startswith(os.pardir)]
        super().make_release_tree(base_dir, inside)
        for name in LIBRARY_FILES:
            target = Path(base_dir) / "csrc" / name
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(ROOT / name, target)
        shutil.copyfile(ROOT / "LICENSE", Path(base_dir) / "LICENSE")


def relative(path: Path) -> str:
    # setuptools takes the sources as paths relative to this folder.
    return os.path.relpath(path, HERE).replace(os.sep, "/")


if sys.platform == "win32" and "GCC" not in sys.version:
    compile_args = ["/std:c++17"]
else:
    compile_args = ["-std=c++17", "-fvisibility=hidden"]

# ABSOLUTE_URL_SHARED_LIBRARY_DIR, when set, names a folder that holds the
# shared library (libabsolute_url.so, as libabsolute-url-dev installs it, or
# a build's own, as the Debian packages link it): the module is then linked
# against it instead of compiling its own copy of the splice.
shared_library_dir = os.environ.get("ABSOLUTE_URL_SHARED_LIBRARY_DIR")
if shared_library_dir:
    linked = {"libraries": ["absolute_url"], "library_dirs": [shared_library_dir]}
    library_sources = []
else:
    linked = {}
    library_sources = [relative(ROOT / "src" / "resolve.cpp")]

# The module exports its entry point alone: the library's functions that it
# compiles in keep the header's default visibility, which the linker then
# takes back (a version script for ELF linkers, an export list on macOS).
EXPORTS = "src/exports.map"
if sys.platform == "darwin":
    link_args = ["-Wl,-exported_symbol,_PyInit__native"]
elif sys.platform == "win32":
    link_args = []
else:
    link_args = [f"-Wl,--version-script={HERE / EXPORTS}"]

native = Extension(
    "absolute_url._native",
    # The module over the splice, and the splice itself unless it is linked.
    sources=["src/absolute_url_module.cpp", *library_sources],
    depends=[EXPORTS],
    include_dirs=[relative(ROOT / "include"), relative(ROOT / "src")],
    extra_compile_args=compile_args,
    extra_link_args=link_args,
    language="c++",
    **linked,
)

# What setuptools writes while it builds (the egg-info, the build folder) goes
# to a scratch folder of the run's own, removed when it ends, so that a build
# leaves nothing in the checkout but what it was asked for (dist/).
SCRATCH = tempfile.mkdtemp(prefix="absolute_url-build-")
atexit.register(shutil.rmtree, SCRATCH, ignore_errors=True)

setup(
    version=library_version(),
    options={"egg_info": {"egg_base": SCRATCH}, "build": {"build_base": os.path.join(SCRATCH, "build")}},
    packages=["absolute_url"],
    package_data={"absolute_url": ["py.typed", "*.pyi"]},
    ext_modules=[native],
    cmdclass={"sdist": SdistWithLibrary},
)
