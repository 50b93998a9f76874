# SPDX-License-Identifier: MIT
"""Resolves a reference against a base URL by splicing text.

resolve(reference, base) puts in front of the reference the part of the base that
it leaves out: nothing for "scheme://...", the scheme for "//host/...", the
scheme and host for "/path", and the directory (up to the last '/' before the
first '?') for anything else. Nothing is normalised, and nothing is printed.

str in gives str out; bytes (or any other C-contiguous buffer) in gives bytes
out.
"""
from ._native import Base, Error, NoHostError, NoSchemeError, __version__, resolve, serves

__all__ = ["Base", "Error", "NoHostError", "NoSchemeError", "__version__", "resolve", "resolve_pairs",
           "serves"]


def resolve_pairs(pairs, *, fallback=False):
    """The answer for each (base, reference) pair of an iterable, in order, as
    a list; each distinct base is prepared once, as a crawl's rows of (page,
    reference) need. A pair the base cannot serve raises, or with
    fallback=True answers its reference unchanged."""
    prepared = {}  # each distinct base's bound resolve
    answers = []
    for base, reference in pairs:
        made = None
        if isinstance(base, (str, bytes)):
            key = base
        else:
            # A buffer other than bytes may change, so it is looked up by the
            # bytes it holds now, which the Base made of it keeps.
            made = Base(base)
            key = made.text
        resolve_one = prepared.get(key)
        if resolve_one is None:
            resolve_one = prepared[key] = (made if made is not None else Base(key)).resolve
        answers.append(resolve_one(reference, fallback=fallback))
    return answers
