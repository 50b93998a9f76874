// SPDX-License-Identifier: MIT
//! The calls into the C library, and the crate's only `unsafe` code. Each
//! wrapper here is safe to call with any input: what the C function needs of
//! its pointers is argued at each call.
use std::os::raw::{c_char, c_int};

/// `absoluteURLStatus`: a C enumeration, passed as an `int`.
pub type Status = c_int;

// ABSOLUTE_URL_OK, ABSOLUTE_URL_NO_SCHEME, ..., ABSOLUTE_URL_MESSAGE_SIZE:
// written by build.rs from the header, whose compiler checks them; those the
// crate does not use stay unused.
#[allow(dead_code)]
mod status {
    use super::Status;
    include!(concat!(env!("OUT_DIR"), "/status.rs"));
}
pub use status::*;

/// `absoluteURLBase`: private members, in storage of their size and alignment
/// (build.rs has the C compiler check both). Copying one copies its borrow
/// of the text; `Prepared` keeps that borrow's lifetime.
#[repr(C)]
#[derive(Clone, Copy)]
struct RawBase {
    text: *const c_char,
    lengths: [usize; 3],
}

extern "C" {
    fn absoluteURLPlan(
        reference: *const c_char,
        reference_length: usize,
        base: *const c_char,
        base_length: usize,
        kept: *mut usize,
        skipped: *mut usize,
    ) -> Status;
    fn absoluteURLPrepareBase(prepared: *mut RawBase, base: *const c_char, base_length: usize);
    fn absoluteURLResolvePreparedInto(
        prepared: *const RawBase,
        buffer: *mut c_char,
        size: usize,
        length: *mut usize,
        reference: *const c_char,
        reference_length: usize,
    ) -> Status;
    fn absoluteURLPlanPrepared(
        prepared: *const RawBase,
        reference: *const c_char,
        reference_length: usize,
        kept: *mut usize,
        skipped: *mut usize,
    ) -> Status;
    fn absoluteURLMessage(
        buffer: *mut c_char,
        size: usize,
        status: Status,
        reference: *const c_char,
        shown_length: usize,
        reference_length: usize,
    ) -> usize;
    fn absoluteURLServes(reference: *const c_char, reference_length: usize) -> c_int;
}

/// Whether the splice serves `reference` as a browser follows it.
#[inline]
pub fn serves(reference: &[u8]) -> bool {
    // SAFETY: the reference is a live slice passed with its length (an empty
    // one's pointer is never read); nothing is kept or written.
    unsafe { absoluteURLServes(reference.as_ptr().cast(), reference.len()) != 0 }
}

/// The library's message for `reference` refused with `status`: one bounded
/// line of UTF-8, written into `buffer`, of which it is the start.
#[inline]
pub fn message<'a>(
    buffer: &'a mut [u8; ABSOLUTE_URL_MESSAGE_SIZE],
    status: Status,
    reference: &[u8],
) -> &'a [u8] {
    // SAFETY: the buffer is valid for writes of all its bytes, which hold any
    // message and its NUL; the reference is a live slice passed with its
    // length, as both the bytes shown and the whole (the function reads at
    // most its head). Nothing is kept after the call, and no heap storage is
    // requested.
    let length = unsafe {
        absoluteURLMessage(
            buffer.as_mut_ptr().cast(),
            buffer.len(),
            status,
            reference.as_ptr().cast(),
            reference.len(),
            reference.len(),
        )
    };
    // The length is always below the size; a library that answered otherwise
    // gives an empty message rather than a read past the buffer.
    buffer.get(..length).unwrap_or_default()
}

/// What an answer is made of: the first `kept` bytes of the base, then the
/// reference from its byte `skipped` on.
#[derive(Clone, Copy, Debug)]
pub struct Parts {
    pub kept: usize,
    pub skipped: usize,
}

#[inline]
fn parts(status: Status, kept: usize, skipped: usize) -> Result<Parts, Status> {
    if status == ABSOLUTE_URL_OK {
        Ok(Parts { kept, skipped })
    } else {
        Err(status)
    }
}

/// The parts of the answer for `reference` against `base`, or the status
/// that says why there is none.
#[inline]
pub fn plan(reference: &[u8], base: &[u8]) -> Result<Parts, Status> {
    let (mut kept, mut skipped) = (0, 0);
    // SAFETY: each text is a live slice passed with its own length (the C side
    // reads no further, and takes a NUL as an ordinary byte); an empty slice's
    // pointer is never read. `kept` and `skipped` are valid for writes. The
    // function keeps no pointer after it returns and writes nothing else.
    let status = unsafe {
        absoluteURLPlan(
            reference.as_ptr().cast(),
            reference.len(),
            base.as_ptr().cast(),
            base.len(),
            &mut kept,
            &mut skipped,
        )
    };
    parts(status, kept, skipped)
}

/// A base's preparation by the C library, and the text it borrows: it lends
/// from that text alone, which outlives it (`'a`) unchanged.
#[derive(Clone, Copy)]
pub struct Prepared<'a> {
    text: &'a str,
    // An ASCII base: every cut of it falls between characters.
    ascii: bool,
    raw: RawBase,
}

// SAFETY: the only pointer in a Prepared is into `text`, a shared borrow of a
// str (itself Send and Sync) that outlives it; the C library only reads a
// prepared base ("may serve many threads at once").
unsafe impl Send for Prepared<'_> {}
// SAFETY: as for Send: shared use is reading alone, on both sides.
unsafe impl Sync for Prepared<'_> {}

impl<'a> Prepared<'a> {
    /// Prepares `text`, which the value borrows; no heap storage is requested.
    #[inline]
    pub fn new(text: &'a str) -> Prepared<'a> {
        let mut raw = RawBase { text: std::ptr::null(), lengths: [0; 3] };
        // SAFETY: `raw` is valid for writes of the whole struct (its layout is
        // checked against the header at build time); the text is passed with
        // its length, and the borrow `'a` keeps it alive and unchanged for as
        // long as `raw`, which never leaves a Prepared<'a>, is used.
        unsafe { absoluteURLPrepareBase(&mut raw, text.as_ptr().cast(), text.len()) };
        Prepared { text, ascii: text.is_ascii(), raw }
    }

    #[inline]
    pub fn text(&self) -> &'a str {
        self.text
    }

    /// As [`plan`], against this base.
    #[inline]
    pub fn plan(&self, reference: &[u8]) -> Result<Parts, Status> {
        let (mut kept, mut skipped) = (0, 0);
        // SAFETY: `self.raw` was prepared from `self.text`, which is alive and
        // unchanged for `'a`; the reference is a live slice with its length;
        // `kept` and `skipped` are valid for writes. Nothing is kept after the
        // call.
        let status = unsafe {
            absoluteURLPlanPrepared(
                &self.raw,
                reference.as_ptr().cast(),
                reference.len(),
                &mut kept,
                &mut skipped,
            )
        };
        parts(status, kept, skipped)
    }

    /// The answer for `reference` in place of `out`'s contents, in its
    /// capacity (grown when too small); `out` is empty on an error.
    #[inline]
    pub fn resolve_into(&self, reference: &[u8], out: &mut Vec<u8>) -> Result<(), Status> {
        out.clear();
        let mut length = 0;
        let mut status = self.resolve_into_capacity(reference, out, &mut length);
        if status == ABSOLUTE_URL_TOO_SMALL {
            // `length` is the answer's; one byte more for the NUL.
            out.reserve(length.saturating_add(1));
            status = self.resolve_into_capacity(reference, out, &mut length);
        }
        if status != ABSOLUTE_URL_OK {
            return Err(status);
        }
        if length >= out.capacity() {
            return Err(ABSOLUTE_URL_OK);
        }
        // SAFETY: on ABSOLUTE_URL_OK the library wrote the answer's `length`
        // bytes (and a NUL after them) at the start of the buffer, which holds
        // more than `length` bytes: they are initialised.
        unsafe { out.set_len(length) };
        Ok(())
    }

    /// As [`Prepared::resolve_into`], for text: the answer is UTF-8.
    #[inline]
    pub fn resolve_into_text(&self, reference: &str, out: &mut String) -> Result<(), Status> {
        // SAFETY: the bytes of `out` are UTF-8 again before it is used as a
        // String: either empty (every error) or the answer, which the header
        // defines as the base's first `kept` bytes followed by the reference
        // after its leading colons. Both pieces of this UTF-8 base and
        // reference are UTF-8 when `kept` falls on a character boundary of the
        // base: always for an ASCII base, and checked from the answer's length
        // otherwise.
        let bytes = unsafe { out.as_mut_vec() };
        self.resolve_into(reference.as_bytes(), bytes)?;
        if !self.ascii && !self.cut_between_characters(reference, bytes.len()) {
            bytes.clear();
            return Err(ABSOLUTE_URL_OK);
        }
        Ok(())
    }

    /// Whether an answer of `length` bytes for `reference` keeps a part of
    /// this base that ends between two of its characters.
    #[inline(never)]
    fn cut_between_characters(&self, reference: &str, length: usize) -> bool {
        let skipped = reference.bytes().take_while(|&b| b == b':').count();
        length.checked_sub(reference.len() - skipped).map_or(false, |kept| self.text.is_char_boundary(kept))
    }

    #[inline]
    fn resolve_into_capacity(&self, reference: &[u8], out: &mut Vec<u8>, length: &mut usize) -> Status {
        let spare = out.spare_capacity_mut();
        // SAFETY: `self.raw` was prepared from `self.text`, alive and unchanged;
        // the buffer is the vector's spare capacity with its size (the library
        // writes nothing at or past buffer + size, and may write there although
        // it is uninitialised); the buffer cannot overlap the reference or the
        // base, since `out` is borrowed mutably while both are borrowed.
        unsafe {
            absoluteURLResolvePreparedInto(
                &self.raw,
                spare.as_mut_ptr().cast(),
                spare.len(),
                length,
                reference.as_ptr().cast(),
                reference.len(),
            )
        }
    }
}

/// A base text of its own and the C library's preparation of it, which
/// points into it.
pub struct PreparedBase {
    // Never changed nor reallocated once prepared: `prepared` borrows its
    // heap storage, which stays where it is when the value moves. Declared
    // first, and so dropped first, as a borrow is.
    prepared: Prepared<'static>,
    #[allow(dead_code)] // read only through `prepared`
    text: String,
}

impl PreparedBase {
    #[inline]
    pub fn new(text: &str) -> PreparedBase {
        let text = text.to_owned();
        // SAFETY: the borrow is `'static` only in name: it is never handed out
        // but as `Prepared<'_>` for a borrow of `self` (`get`), and the
        // string's heap storage it points into is never written, moved or
        // freed while `self` lives (the String itself may move; its storage
        // does not).
        let borrowed: &'static str = unsafe { &*(text.as_str() as *const str) };
        PreparedBase { prepared: Prepared::new(borrowed), text }
    }

    /// The preparation, for as long as `self` is borrowed.
    #[inline]
    pub fn get(&self) -> &Prepared<'_> {
        &self.prepared
    }
}
