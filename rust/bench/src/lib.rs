// SPDX-License-Identifier: MIT
//! The link sets of bench/links, and the C library's prepared buffer form
//! called directly, for the benchmark to measure the crate against.
use std::os::raw::{c_char, c_int};
use std::path::Path;

/// A base and the references found on its page.
pub struct LinkSet {
    pub name: &'static str,
    pub base: String,
    pub references: Vec<String>,
}

/// `bench/links/NAME.txt`: the base on its first line, then a reference a line.
pub fn link_set(name: &'static str) -> LinkSet {
    let path = Path::new(env!("CARGO_MANIFEST_DIR")).join("../../bench/links").join(format!("{}.txt", name));
    let text = std::fs::read_to_string(&path).unwrap_or_else(|e| panic!("{}: {}", path.display(), e));
    let mut lines = text.lines().map(str::to_owned);
    let base = lines.next().expect("a base on the first line");
    LinkSet { name, base, references: lines.collect() }
}

#[repr(C)]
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
    ) -> c_int;
    fn absoluteURLPrepareBase(prepared: *mut RawBase, base: *const c_char, base_length: usize);
    fn absoluteURLResolvePreparedInto(
        prepared: *const RawBase,
        buffer: *mut c_char,
        size: usize,
        length: *mut usize,
        reference: *const c_char,
        reference_length: usize,
    ) -> c_int;
}

/// The answer's two pieces, as the C library plans them: the kept part of
/// the base and the rest of the reference (`None` where the base cannot
/// serve it), for the floor that the crate's one-shot answer is held to.
pub fn pieces<'a>(reference: &'a str, base: &'a str) -> Option<(&'a str, &'a str)> {
    let (mut kept, mut skipped) = (0, 0);
    // SAFETY: both texts are live slices passed with their lengths; the two
    // out-parameters are valid for writes.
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
    if status == 0 {
        Some((&base[..kept], &reference[skipped..]))
    } else {
        None
    }
}

/// The C library's prepared base, answering into a buffer of its own: what
/// a C program that reuses one buffer does per reference.
pub struct CPrepared {
    _text: String,
    raw: RawBase,
    buffer: Vec<u8>,
}

impl CPrepared {
    pub fn new(base: &str) -> CPrepared {
        let text = base.to_owned();
        let mut raw = RawBase { text: std::ptr::null(), lengths: [0; 3] };
        // SAFETY: `raw` is valid for writes (the crate's build checks this
        // layout); the text lives in `_text`, unchanged, as long as `raw`.
        unsafe { absoluteURLPrepareBase(&mut raw, text.as_ptr().cast(), text.len()) };
        CPrepared { _text: text, raw, buffer: vec![0; 1 << 16] }
    }

    /// The answer's length, or the status as a negative number.
    pub fn resolve_into(&mut self, reference: &str) -> isize {
        let mut length = 0;
        // SAFETY: `raw` was prepared from the text this value owns; the buffer
        // is passed with its size, the reference with its length.
        let status = unsafe {
            absoluteURLResolvePreparedInto(
                &self.raw,
                self.buffer.as_mut_ptr().cast(),
                self.buffer.len(),
                &mut length,
                reference.as_ptr().cast(),
                reference.len(),
            )
        };
        if status == 0 {
            length as isize
        } else {
            -(status as isize)
        }
    }

    pub fn answer(&self, length: usize) -> &[u8] {
        &self.buffer[..length]
    }
}

/// A page of a crawl: a base of its own and the links found on it.
pub struct Page<'a> {
    pub base: String,
    pub references: &'a [String],
}

/// `count` pages made from one link set, each with its own base (the set's
/// base with the page's number as one more directory, so that no two pages
/// share a base) and `links` of the set's references, taken in turn.
pub fn pages<'a>(set: &LinkSet, doubled: &'a [String], count: usize, links: usize) -> Vec<Page<'a>> {
    let references = set.references.len();
    assert!(links <= references && doubled.len() == 2 * references, "links within the set, doubled");
    let query = set.base.find('?').unwrap_or(set.base.len());
    let cut = set.base[..query].rfind('/').expect("a base with a directory");
    (0..count)
        .map(|page| {
            let base = format!("{}/{}{}", &set.base[..cut], page, &set.base[cut..]);
            let start = page * links % references;
            Page { base, references: &doubled[start..start + links] }
        })
        .collect()
}
