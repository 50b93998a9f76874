// SPDX-License-Identifier: MIT
//! Makes a reference found in a document usable on its own by putting in
//! front of it the part of the document's base URL that it leaves out: the
//! scheme, the scheme and host, or the directory. It splices text and nothing
//! more: no removal of `.` and `..` segments, no percent-decoding or
//! -encoding, no case folding, no fragment handling.
//!
//! ```
//! use absolute_url::{resolve, Base, Error};
//!
//! assert_eq!(resolve("img/a.png", "http://example.com/dir/page.html")?, "http://example.com/dir/img/a.png");
//! let base = Base::new("http://example.com/dir/page.html");
//! assert_eq!(base.resolve("//cdn.example.net/x.js")?, "http://cdn.example.net/x.js");
//! assert!(matches!(resolve("//a", "xx"), Err(Error::NoScheme { .. })));
//! assert_eq!(absolute_url::resolve_fallback("//a", "xx"), "//a");
//! # Ok::<(), Error>(())
//! ```
//!
//! What is kept of the base, by the kind of reference: nothing for
//! `scheme://...` (letters alone before the first `://`), the scheme and its
//! `:` for `//host/...`, the scheme and host for `/path`, and the directory
//! (up to the last `/` before the first `?`) for anything else. Colons at the
//! start of a reference are dropped from the join.
//!
//! The answers are the C library's `absolute_url`, which this crate carries
//! and compiles: the same bytes, whatever the input. Text forms splice UTF-8
//! (a base is cut only after an ASCII byte, so the answer is UTF-8 too); byte
//! forms take any bytes, NUL bytes included.
#![deny(unsafe_code)]
#![warn(missing_docs)]

#[allow(unsafe_code)]
mod ffi;

use std::fmt;

/// Why a base cannot serve a reference. Each kind keeps the reference, as it
/// was given, which is also its fallback answer.
#[derive(Clone, Debug, PartialEq, Eq)]
#[non_exhaustive]
pub enum Error {
    /// A network-path reference (`//host/...`) against a base with no scheme.
    NoScheme {
        /// The reference that could not be resolved.
        reference: Vec<u8>,
    },
    /// An absolute-path reference (`/path`) against a base with no host.
    NoHost {
        /// The reference that could not be resolved.
        reference: Vec<u8>,
    },
    /// The C library answered what this crate cannot use (a status it does not
    /// know, or parts outside the inputs): a fault in the crate or the library.
    Internal {
        /// The reference that was being resolved.
        reference: Vec<u8>,
        /// The library's status.
        status: i32,
    },
}

impl Error {
    /// The reference that could not be resolved, as it was given.
    #[inline]
    pub fn reference(&self) -> &[u8] {
        match self {
            Error::NoScheme { reference }
            | Error::NoHost { reference }
            | Error::Internal { reference, .. } => reference,
        }
    }

    /// The reference, as it was given: the fallback answer. From the text
    /// forms it is UTF-8.
    #[inline]
    pub fn into_reference(self) -> Vec<u8> {
        match self {
            Error::NoScheme { reference }
            | Error::NoHost { reference }
            | Error::Internal { reference, .. } => reference,
        }
    }

    #[inline]
    fn new(status: ffi::Status, reference: &[u8]) -> Error {
        let reference = reference.to_vec();
        match status {
            ffi::ABSOLUTE_URL_NO_SCHEME => Error::NoScheme { reference },
            ffi::ABSOLUTE_URL_NO_HOST => Error::NoHost { reference },
            status => Error::Internal { reference, status },
        }
    }
}

/// The library's message, which every face of it gives: what the base lacks
/// and the reference, bounded (its head, and its length when cut) and escaped
/// to one line of UTF-8. The whole reference stays in the error.
impl fmt::Display for Error {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        let status = match self {
            Error::NoScheme { .. } => ffi::ABSOLUTE_URL_NO_SCHEME,
            Error::NoHost { .. } => ffi::ABSOLUTE_URL_NO_HOST,
            Error::Internal { status, .. } => {
                let mut buffer = [0; ffi::ABSOLUTE_URL_MESSAGE_SIZE];
                let text = ffi::message(&mut buffer, *status, b"");
                return write!(
                    f,
                    "the C library answered status {} ({}), which this crate cannot use",
                    status,
                    String::from_utf8_lossy(text)
                );
            }
        };
        let mut buffer = [0; ffi::ABSOLUTE_URL_MESSAGE_SIZE];
        f.write_str(&String::from_utf8_lossy(ffi::message(&mut buffer, status, self.reference())))
    }
}

impl std::error::Error for Error {}

/// The answer's two pieces as text: `None` when the parts do not fall on
/// character boundaries of the inputs (which the library never answers).
#[inline]
fn text_pieces<'a>(parts: ffi::Parts, reference: &'a str, base: &'a str) -> Option<(&'a str, &'a str)> {
    Some((base.get(..parts.kept)?, reference.get(parts.skipped..)?))
}

#[inline]
fn byte_pieces<'a>(parts: ffi::Parts, reference: &'a [u8], base: &'a [u8]) -> Option<(&'a [u8], &'a [u8])> {
    Some((base.get(..parts.kept)?, reference.get(parts.skipped..)?))
}

/// The error for parts that do not fall on the inputs' boundaries, which the
/// library never plans: named as an internal error with the status it came
/// with, `ABSOLUTE_URL_OK`.
#[inline]
fn parts_off_boundaries(reference: &[u8]) -> Error {
    Error::new(ffi::ABSOLUTE_URL_OK, reference)
}

/// The answer into `out`, as text.
#[inline]
fn text_answer_into(
    planned: Result<ffi::Parts, ffi::Status>,
    reference: &str,
    base: &str,
    out: &mut String,
) -> Result<(), Error> {
    out.clear();
    let parts = planned.map_err(|status| Error::new(status, reference.as_bytes()))?;
    let (kept, rest) =
        text_pieces(parts, reference, base).ok_or_else(|| parts_off_boundaries(reference.as_bytes()))?;
    out.reserve(kept.len() + rest.len());
    out.push_str(kept);
    out.push_str(rest);
    Ok(())
}

/// The answer into `out`, as bytes.
#[inline]
fn byte_answer_into(
    planned: Result<ffi::Parts, ffi::Status>,
    reference: &[u8],
    base: &[u8],
    out: &mut Vec<u8>,
) -> Result<(), Error> {
    out.clear();
    let parts = planned.map_err(|status| Error::new(status, reference))?;
    let (kept, rest) = byte_pieces(parts, reference, base).ok_or_else(|| parts_off_boundaries(reference))?;
    out.reserve(kept.len() + rest.len());
    out.extend_from_slice(kept);
    out.extend_from_slice(rest);
    Ok(())
}

/// A new answer: one allocation, of the answer's size, and the two pieces
/// copied in.
#[inline]
fn text_answer(
    planned: Result<ffi::Parts, ffi::Status>,
    reference: &str,
    base: &str,
) -> Result<String, Error> {
    let parts = planned.map_err(|status| Error::new(status, reference.as_bytes()))?;
    let (kept, rest) =
        text_pieces(parts, reference, base).ok_or_else(|| parts_off_boundaries(reference.as_bytes()))?;
    let mut answer = String::with_capacity(kept.len() + rest.len());
    answer.push_str(kept);
    answer.push_str(rest);
    Ok(answer)
}

#[inline]
fn byte_answer(
    planned: Result<ffi::Parts, ffi::Status>,
    reference: &[u8],
    base: &[u8],
) -> Result<Vec<u8>, Error> {
    let parts = planned.map_err(|status| Error::new(status, reference))?;
    let (kept, rest) = byte_pieces(parts, reference, base).ok_or_else(|| parts_off_boundaries(reference))?;
    let mut answer = Vec::with_capacity(kept.len() + rest.len());
    answer.extend_from_slice(kept);
    answer.extend_from_slice(rest);
    Ok(answer)
}

/// Resolves `reference` against `base`: the kept part of the base followed by
/// the reference less the colons at its start, or the reference itself when it
/// is scheme-qualified.
///
/// # Errors
/// [`Error::NoScheme`] for a network-path reference against a base with no
/// scheme, [`Error::NoHost`] for an absolute-path reference against a base with
/// no host.
#[inline]
pub fn resolve(reference: &str, base: &str) -> Result<String, Error> {
    text_answer(ffi::plan(reference.as_bytes(), base.as_bytes()), reference, base)
}

/// As [`resolve`], for any bytes (a NUL is an ordinary byte).
///
/// # Errors
/// As [`resolve`].
#[inline]
pub fn resolve_bytes(reference: &[u8], base: &[u8]) -> Result<Vec<u8>, Error> {
    byte_answer(ffi::plan(reference, base), reference, base)
}

/// As [`resolve`], into `out`, whose contents the answer replaces and whose
/// capacity it reuses. On an error `out` is empty (the error keeps the reference).
///
/// # Errors
/// As [`resolve`].
#[inline]
pub fn resolve_into(reference: &str, base: &str, out: &mut String) -> Result<(), Error> {
    text_answer_into(ffi::plan(reference.as_bytes(), base.as_bytes()), reference, base, out)
}

/// As [`resolve_into`], for any bytes.
///
/// # Errors
/// As [`resolve`].
#[inline]
pub fn resolve_bytes_into(reference: &[u8], base: &[u8], out: &mut Vec<u8>) -> Result<(), Error> {
    byte_answer_into(ffi::plan(reference, base), reference, base, out)
}

/// As [`resolve`], answering the reference unchanged where the base cannot
/// serve it, as the C library's `absoluteURL` does (without its message).
#[inline]
pub fn resolve_fallback(reference: &str, base: &str) -> String {
    resolve(reference, base).unwrap_or_else(|_| reference.to_owned())
}

/// As [`resolve_fallback`], for any bytes.
#[inline]
pub fn resolve_bytes_fallback(reference: &[u8], base: &[u8]) -> Vec<u8> {
    resolve_bytes(reference, base).unwrap_or_else(|_| reference.to_vec())
}

/// Whether the splice serves `reference` as a browser follows it from the
/// page whose address is the base: `true` for a relative path, an absolute
/// path or a network path; `false` for the empty reference, one that starts
/// with `#` or `?` (the page itself) and one that names a scheme of its own as
/// URLs define one (`mailto:x`, `tel:1`, `h2://x`), which a caller leaves as it
/// stands. It strips nothing: the ASCII blanks that browsers strip around a
/// link are the caller's to strip first.
///
/// ```
/// assert!(absolute_url::serves("img/a.png"));
/// assert!(!absolute_url::serves("mailto:someone@example.com"));
/// ```
#[inline]
pub fn serves(reference: impl AsRef<[u8]>) -> bool {
    ffi::serves(reference.as_ref())
}

/// A base prepared once for many references: what it lends to each kind of
/// reference is found when it is made. It owns a copy of its text, never
/// changes, and may serve many threads at once (`Send + Sync`). Where the
/// text outlives the base anyway, as a page's address outlives the page's
/// links, [`BaseRef`] borrows it instead and costs no copy.
pub struct Base {
    prepared: ffi::PreparedBase,
}

impl Base {
    /// Prepares `base`, of which it keeps its own copy. Any text will do: a base
    /// that lends nothing to some kind of reference says so when such a
    /// reference is resolved against it.
    #[inline]
    pub fn new(base: &str) -> Base {
        Base { prepared: ffi::PreparedBase::new(base) }
    }

    /// This base as a [`BaseRef`], which borrows it.
    #[inline]
    pub fn as_base_ref(&self) -> BaseRef<'_> {
        BaseRef { prepared: *self.prepared.get() }
    }

    /// The base's text.
    #[inline]
    pub fn text(&self) -> &str {
        self.prepared.get().text()
    }

    /// Resolves `reference` against this base, as [`resolve`] does.
    ///
    /// # Errors
    /// As [`resolve`].
    #[inline]
    pub fn resolve(&self, reference: &str) -> Result<String, Error> {
        prepared::resolve(self.prepared.get(), reference)
    }

    /// As [`Base::resolve`], into `out`, whose contents the answer replaces and
    /// whose capacity it reuses. On an error `out` is empty (the error keeps
    /// the reference).
    ///
    /// # Errors
    /// As [`resolve`].
    #[inline]
    pub fn resolve_into(&self, reference: &str, out: &mut String) -> Result<(), Error> {
        prepared::resolve_into(self.prepared.get(), reference, out)
    }

    /// As [`Base::resolve`], for a reference of any bytes.
    ///
    /// # Errors
    /// As [`resolve`].
    #[inline]
    pub fn resolve_bytes(&self, reference: &[u8]) -> Result<Vec<u8>, Error> {
        prepared::resolve_bytes(self.prepared.get(), reference)
    }

    /// As [`Base::resolve_into`], for a reference of any bytes.
    ///
    /// # Errors
    /// As [`resolve`].
    #[inline]
    pub fn resolve_bytes_into(&self, reference: &[u8], out: &mut Vec<u8>) -> Result<(), Error> {
        prepared::resolve_bytes_into(self.prepared.get(), reference, out)
    }

    /// As [`Base::resolve`], answering the reference unchanged where this base
    /// cannot serve it.
    #[inline]
    pub fn resolve_fallback(&self, reference: &str) -> String {
        prepared::resolve_fallback(self.prepared.get(), reference)
    }
}

impl Clone for Base {
    #[inline]
    fn clone(&self) -> Base {
        Base::new(self.text())
    }
}

impl fmt::Debug for Base {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_tuple("Base").field(&self.text()).finish()
    }
}

/// A base prepared over text that it borrows: a [`Base`] without the copy,
/// for a base made and dropped often, such as one a page in a crawl. Making
/// one requests no heap storage; it answers as a [`Base`] of the same text
/// does, and is `Copy`, `Send` and `Sync`.
///
/// ```
/// use absolute_url::BaseRef;
///
/// let page = String::from("http://example.com/dir/page.html");
/// let base = BaseRef::new(&page);
/// let mut out = String::new();
/// base.resolve_into("img/a.png", &mut out)?;
/// assert_eq!(out, "http://example.com/dir/img/a.png");
/// assert_eq!(base.resolve("//cdn.example.net/y")?, "http://cdn.example.net/y");
/// # Ok::<(), absolute_url::Error>(())
/// ```
#[derive(Clone, Copy)]
pub struct BaseRef<'a> {
    prepared: ffi::Prepared<'a>,
}

impl<'a> BaseRef<'a> {
    /// Prepares `base`, which it borrows. Any text will do, as for
    /// [`Base::new`].
    #[inline]
    pub fn new(base: &'a str) -> BaseRef<'a> {
        BaseRef { prepared: ffi::Prepared::new(base) }
    }

    /// The base's text.
    #[inline]
    pub fn text(&self) -> &'a str {
        self.prepared.text()
    }

    /// As [`Base::resolve`].
    ///
    /// # Errors
    /// As [`resolve`].
    #[inline]
    pub fn resolve(&self, reference: &str) -> Result<String, Error> {
        prepared::resolve(&self.prepared, reference)
    }

    /// As [`Base::resolve_into`].
    ///
    /// # Errors
    /// As [`resolve`].
    #[inline]
    pub fn resolve_into(&self, reference: &str, out: &mut String) -> Result<(), Error> {
        prepared::resolve_into(&self.prepared, reference, out)
    }

    /// As [`Base::resolve_bytes`].
    ///
    /// # Errors
    /// As [`resolve`].
    #[inline]
    pub fn resolve_bytes(&self, reference: &[u8]) -> Result<Vec<u8>, Error> {
        prepared::resolve_bytes(&self.prepared, reference)
    }

    /// As [`Base::resolve_bytes_into`].
    ///
    /// # Errors
    /// As [`resolve`].
    #[inline]
    pub fn resolve_bytes_into(&self, reference: &[u8], out: &mut Vec<u8>) -> Result<(), Error> {
        prepared::resolve_bytes_into(&self.prepared, reference, out)
    }

    /// As [`Base::resolve_fallback`].
    #[inline]
    pub fn resolve_fallback(&self, reference: &str) -> String {
        prepared::resolve_fallback(&self.prepared, reference)
    }
}

impl fmt::Debug for BaseRef<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_tuple("BaseRef").field(&self.text()).finish()
    }
}

/// The forms of [`Base`] and [`BaseRef`], over a prepared base however it
/// is held.
mod prepared {
    use super::{byte_answer, ffi, text_answer, Error};

    #[inline]
    pub fn resolve(prepared: &ffi::Prepared<'_>, reference: &str) -> Result<String, Error> {
        text_answer(prepared.plan(reference.as_bytes()), reference, prepared.text())
    }

    #[inline]
    pub fn resolve_into(
        prepared: &ffi::Prepared<'_>,
        reference: &str,
        out: &mut String,
    ) -> Result<(), Error> {
        prepared.resolve_into_text(reference, out).map_err(|status| Error::new(status, reference.as_bytes()))
    }

    #[inline]
    pub fn resolve_bytes(prepared: &ffi::Prepared<'_>, reference: &[u8]) -> Result<Vec<u8>, Error> {
        byte_answer(prepared.plan(reference), reference, prepared.text().as_bytes())
    }

    #[inline]
    pub fn resolve_bytes_into(
        prepared: &ffi::Prepared<'_>,
        reference: &[u8],
        out: &mut Vec<u8>,
    ) -> Result<(), Error> {
        prepared.resolve_into(reference, out).map_err(|status| Error::new(status, reference))
    }

    #[inline]
    pub fn resolve_fallback(prepared: &ffi::Prepared<'_>, reference: &str) -> String {
        resolve(prepared, reference).unwrap_or_else(|_| reference.to_owned())
    }
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn what_the_library_should_never_answer_is_an_internal_error_not_a_panic() {
        // A status the crate does not know, as a newer library might add.
        let error = Error::new(99, b"a");
        assert_eq!(error, Error::Internal { reference: b"a".to_vec(), status: 99 });
        assert_eq!(
            error.to_string(),
            "the C library answered status 99 (unknown status), which this crate cannot use"
        );
        // Parts beyond the inputs, or inside a character.
        for (kept, skipped) in [(9, 0), (0, 5), (2, 0), (usize::MAX, usize::MAX)] {
            let planned = Ok(ffi::Parts { kept, skipped });
            assert!(matches!(text_answer(planned, "abc", "xé"), Err(Error::Internal { status: 0, .. })));
            let mut out = String::from("old");
            assert!(text_answer_into(planned, "abc", "xé", &mut out).is_err());
            assert_eq!(out, "");
            if kept > 3 || skipped > 3 {
                assert!(byte_answer(planned, b"abc", b"xyz").is_err());
            }
        }
    }
}
