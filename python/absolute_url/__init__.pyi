# SPDX-License-Identifier: MIT
from typing import Iterable, List, Union, overload

# What counts as bytes: any object with the buffer protocol; these are the
# usual ones.
_Bytes = Union[bytes, bytearray, memoryview]

__version__: str

class Error(ValueError):
    """The base cannot lend what the reference needs."""

    reference: Union[str, _Bytes]

class NoSchemeError(Error):
    """A network-path reference (//host/...) against a base with no scheme."""

class NoHostError(Error):
    """An absolute-path reference (/path) against a base with no host."""

@overload
def resolve(url: str, base: str, /, *, fallback: bool = ...) -> str: ...
@overload
def resolve(url: _Bytes, base: _Bytes, /, *, fallback: bool = ...) -> bytes: ...

class Base:
    """A base URL prepared once for many references; immutable and safe to
    share between threads."""

    @overload
    def __init__(self, base: str, /) -> None: ...
    @overload
    def __init__(self, base: _Bytes, /) -> None: ...
    @property
    def text(self) -> Union[str, bytes]: ...
    @overload
    def resolve(self, url: str, /, *, fallback: bool = ...) -> str: ...
    @overload
    def resolve(self, url: _Bytes, /, *, fallback: bool = ...) -> bytes: ...
    @overload
    def resolve_many(self, urls: Iterable[str], /, *, fallback: bool = ...) -> List[str]: ...
    @overload
    def resolve_many(self, urls: Iterable[_Bytes], /, *, fallback: bool = ...) -> List[bytes]: ...
