# SPDX-License-Identifier: MIT
"""Resolves a reference against a base URL by splicing text.

resolve(reference, base) puts in front of the reference the part of the base that
it leaves out: nothing for "scheme://...", the scheme for "//host/...", the
scheme and host for "/path", and the directory (up to the last '/' before the
first '?') for anything else. Nothing is normalised, and nothing is printed.

str in gives str out; bytes (or any other C-contiguous buffer) in gives bytes
out.
"""
from ._native import Base, Error, NoHostError, NoSchemeError, __version__, resolve

__all__ = ["Base", "Error", "NoHostError", "NoSchemeError", "__version__", "resolve"]
