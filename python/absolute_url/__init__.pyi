# SPDX-License-Identifier: MIT
from typing import Generic, Iterable, List, Tuple, TypeVar, Union, overload

# What counts as bytes: any object with the buffer protocol whose bytes are
# C-contiguous; these are the usual ones.
_Bytes = Union[bytes, bytearray, memoryview]
# The kind of a Base's text, and so of its references and answers.
_Text = TypeVar("_Text", str, bytes)

__version__: str

class Error(ValueError):
    """The base cannot lend what the reference needs."""

    reference: Union[str, _Bytes]

class NoSchemeError(Error):
    """A network-path reference (//host/...) against a base with no scheme."""

class NoHostError(Error):
    """An absolute-path reference (/path) against a base with no host."""

# A reference was called `url` before; that keyword still works.
@overload
def resolve(reference: str, base: str, *, fallback: bool = ...) -> str: ...
@overload
def resolve(reference: _Bytes, base: _Bytes, *, fallback: bool = ...) -> bytes: ...
@overload
def resolve(*, url: str, base: str, fallback: bool = ...) -> str: ...
@overload
def resolve(*, url: _Bytes, base: _Bytes, fallback: bool = ...) -> bytes: ...

def serves(reference: Union[str, _Bytes], /) -> bool:
    """Whether the splice serves the reference as a browser follows it from
    the page (a relative path, an absolute path or a network path)."""

@overload
def resolve_pairs(pairs: Iterable[Tuple[str, str]], *, fallback: bool = ...) -> List[str]: ...
@overload
def resolve_pairs(pairs: Iterable[Tuple[_Bytes, _Bytes]], *, fallback: bool = ...) -> List[bytes]: ...

class Base(Generic[_Text]):
    """A base URL prepared once for many references; immutable, equal to and
    hashed as another with the same text, and safe to share between threads.
    Base[str] takes and answers str, Base[bytes] any buffer and bytes."""

    @overload
    def __new__(cls, base: str, /) -> "Base[str]": ...
    @overload
    def __new__(cls, base: _Bytes, /) -> "Base[bytes]": ...
    @property
    def text(self) -> _Text: ...
    @overload
    def resolve(self: "Base[str]", reference: str, *, fallback: bool = ...) -> str: ...
    @overload
    def resolve(self: "Base[bytes]", reference: _Bytes, *, fallback: bool = ...) -> bytes: ...
    @overload
    def resolve(self: "Base[str]", *, url: str, fallback: bool = ...) -> str: ...
    @overload
    def resolve(self: "Base[bytes]", *, url: _Bytes, fallback: bool = ...) -> bytes: ...
    @overload
    def resolve_many(
        self: "Base[str]", references: Iterable[str], *, fallback: bool = ...
    ) -> List[str]: ...
    @overload
    def resolve_many(
        self: "Base[bytes]", references: Iterable[_Bytes], *, fallback: bool = ...
    ) -> List[bytes]: ...
    @overload
    def resolve_many(self: "Base[str]", *, urls: Iterable[str], fallback: bool = ...) -> List[str]: ...
    @overload
    def resolve_many(
        self: "Base[bytes]", *, urls: Iterable[_Bytes], fallback: bool = ...
    ) -> List[bytes]: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...
