// SPDX-License-Identifier: MIT
//! A million resolutions keep nothing: every byte the crate requests is
//! returned, and what is live at once stays small. The global allocator
//! counts per thread, so that only the calls of the test's own thread are
//! counted, whatever the test runner or another thread holds meanwhile.
use absolute_url::{Base, BaseRef, Error};
use std::alloc::{GlobalAlloc, Layout, System};
use std::cell::Cell;
use std::sync::{Arc, Barrier};

struct Counting;

thread_local! {
    // Without a destructor to register, reading them requests no storage,
    // so the allocator may use them.
    static LIVE: Cell<isize> = Cell::new(0);
    static PEAK: Cell<isize> = Cell::new(0);
    static REQUESTS: Cell<usize> = Cell::new(0);
}

fn add(bytes: isize) {
    // A thread being torn down may have lost its counters: it is not counted.
    let _ = LIVE.try_with(|live| {
        live.set(live.get() + bytes);
        let _ = PEAK.try_with(|peak| peak.set(peak.get().max(live.get())));
    });
}

// SAFETY: every request goes to the system allocator as it came; the counters
// are only added to and taken from.
unsafe impl GlobalAlloc for Counting {
    unsafe fn alloc(&self, layout: Layout) -> *mut u8 {
        let block = System.alloc(layout);
        if !block.is_null() {
            add(layout.size() as isize);
            let _ = REQUESTS.try_with(|requests| requests.set(requests.get() + 1));
        }
        block
    }

    unsafe fn dealloc(&self, block: *mut u8, layout: Layout) {
        System.dealloc(block, layout);
        add(-(layout.size() as isize));
    }
}

#[global_allocator]
static COUNTING: Counting = Counting;

#[test]
fn a_million_calls_return_every_byte() {
    let references = ["img/a.png", "/abs/path", "//cdn.example.net/lib.js", "https://other.org/x", "::a", ""];
    let mut out = String::with_capacity(64);
    let mut bytes = Vec::with_capacity(64);
    // Another thread takes storage while the calls run, and holds it until
    // they are counted, as a test runner's own threads may: it is not theirs.
    let steps = Arc::new(Barrier::new(2));
    let neighbour = {
        let steps = Arc::clone(&steps);
        std::thread::spawn(move || {
            steps.wait();
            let held = vec![1u8; 4096];
            steps.wait();
            steps.wait();
            drop(held);
        })
    };
    let start = LIVE.with(Cell::get);
    PEAK.with(|peak| peak.set(start));
    steps.wait();
    steps.wait();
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
    let (live, peak) = (LIVE.with(Cell::get), PEAK.with(Cell::get) - start);
    steps.wait();
    neighbour.join().unwrap();
    assert_eq!(live, start, "bytes left live after a million calls");
    assert!(peak < 1024, "{} bytes live at once", peak);
    assert_eq!(out.capacity(), 64, "the reused buffer grew");
}

#[test]
fn a_borrowing_base_requests_no_storage() {
    let pages: Vec<String> = (0..100).map(|page| format!("http://example.com/{}/page.html", page)).collect();
    let (mut out, mut bytes) = (String::with_capacity(64), Vec::with_capacity(64));
    let before = REQUESTS.with(Cell::get);
    for page in &pages {
        let base = BaseRef::new(page);
        base.resolve_into("img/a.png", &mut out).unwrap();
        base.resolve_bytes_into(b"//h/x", &mut bytes).unwrap();
    }
    assert_eq!(REQUESTS.with(Cell::get), before, "storage was requested");
    // An owning base takes one request, for its copy.
    drop(Base::new(&pages[0]));
    assert_eq!(REQUESTS.with(Cell::get), before + 1);
}
