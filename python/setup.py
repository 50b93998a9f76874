# SPDX-License-Identifier: MIT
"""Builds absolute_url._native from the library's sources in the checkout
around this folder; the version is the project's own, read from CMake."""
import re
import sys
from pathlib import Path

from setuptools import Extension, setup

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent


def project_version() -> str:
    cmake = ROOT / "CMakeLists.txt"
    if not cmake.is_file():
        sys.exit(f"absolute_url: no {cmake}: build the package from a checkout of the project")
    text = cmake.read_text(encoding="utf-8")
    match = re.search(r"project\(absolute_url\s+VERSION\s+([0-9.]+)", text)
    if match is None:
        sys.exit(f"absolute_url: no project version in {cmake}")
    return match.group(1)


VERSION = project_version()

if sys.platform == "win32" and "GCC" not in sys.version:
    compile_args = ["/std:c++17"]
else:
    compile_args = ["-std=c++17", "-fvisibility=hidden"]

native = Extension(
    "absolute_url._native",
    # Paths relative to this folder: the splice itself and the module over it.
    sources=["src/absolute_url_module.cpp", "../src/resolve.cpp"],
    include_dirs=["../include", "../src"],
    define_macros=[("ABSOLUTE_URL_VERSION", f'"{VERSION}"')],
    extra_compile_args=compile_args,
    language="c++",
)

setup(
    version=VERSION,
    packages=["absolute_url"],
    package_data={"absolute_url": ["py.typed", "*.pyi"]},
    ext_modules=[native],
)
