// SPDX-License-Identifier: MIT
//! A million resolutions keep nothing: every byte the crate requests is
//! returned, and what is live at once stays small. The one test of this file
//! counts through the global allocator, so it runs alone.
use absolute_url::{Base, Error};
use std::alloc::{GlobalAlloc, Layout, System};
use std::sync::atomic::{AtomicUsize, Ordering};

struct Counting;

static LIVE: AtomicUsize = AtomicUsize::new(0);
static PEAK: AtomicUsize = AtomicUsize::new(0);

// SAFETY: every request goes to the system allocator as it came; the counters
// are only added to and taken from.
unsafe impl GlobalAlloc for Counting {
    unsafe fn alloc(&self, layout: Layout) -> *mut u8 {
        let block = System.alloc(layout);
        if !block.is_null() {
            let live = LIVE.fetch_add(layout.size(), Ordering::SeqCst) + layout.size();
            PEAK.fetch_max(live, Ordering::SeqCst);
        }
        block
    }

    unsafe fn dealloc(&self, block: *mut u8, layout: Layout) {
        System.dealloc(block, layout);
        LIVE.fetch_sub(layout.size(), Ordering::SeqCst);
    }
}

#[global_allocator]
static COUNTING: Counting = Counting;

#[test]
fn a_million_calls_return_every_byte() {
    let references = ["img/a.png", "/abs/path", "//cdn.example.net/lib.js", "https://other.org/x", "::a", ""];
    let mut out = String::with_capacity(64);
    let mut bytes = Vec::with_capacity(64);
    let start = LIVE.load(Ordering::SeqCst);
    PEAK.store(start, Ordering::SeqCst);
    {
        let base = Base::new("http://example.com/dir/sub/page.html?x=1");
        let bare = Base::new("xx");
        for i in 0..1_000_000usize {
            let reference = references[i % references.len()];
            match i % 5 {
                0 => drop(base.resolve(reference).unwrap()),
                1 => base.resolve_into(reference, &mut out).unwrap(),
                2 => base.resolve_bytes_into(reference.as_bytes(), &mut bytes).unwrap(),
                3 => drop(absolute_url::resolve(reference, base.text()).unwrap()),
                _ => match bare.resolve("//a") {
                    Err(Error::NoScheme { reference }) => assert_eq!(reference, b"//a"),
                    other => panic!("{:?}", other),
                },
            }
        }
    }
    let peak = PEAK.load(Ordering::SeqCst) - start;
    assert_eq!(LIVE.load(Ordering::SeqCst), start, "bytes left live after a million calls");
    assert!(peak < 1024, "{} bytes live at once", peak);
    assert_eq!(out.capacity(), 64, "the reused buffer grew");
}
