// SPDX-License-Identifier: MIT
//! The crate's own promises: its errors, buffers, threads and texts.
use absolute_url::{resolve, resolve_bytes, Base, BaseRef, Error};
use std::error::Error as _;

#[test]
fn a_base_that_cannot_lend_is_an_error_that_names_and_keeps_the_reference() {
    let cases: [(&str, &str, Error, &str); 3] = [
        (
            "//a",
            "xx",
            Error::NoScheme { reference: b"//a".to_vec() },
            "the base has no scheme to lend to the network-path reference \"//a\"",
        ),
        (
            "/a\n",
            "/xx/yy",
            Error::NoHost { reference: b"/a\n".to_vec() },
            "the base has no host to lend to the absolute-path reference \"/a\\x0a\"",
        ),
        (
            "//é",
            "",
            Error::NoScheme { reference: "//é".as_bytes().to_vec() },
            "the base has no scheme to lend to the network-path reference \"//é\"",
        ),
    ];
    for (reference, base, want, message) in cases {
        let error = resolve(reference, base).unwrap_err();
        assert_eq!(error, want);
        assert_eq!(error.to_string(), message);
        assert!(error.source().is_none());
        assert_eq!(Base::new(base).resolve(reference).unwrap_err(), want);
        assert_eq!(error.into_reference(), reference.as_bytes());
        // The fallback answers the reference unchanged.
        assert_eq!(absolute_url::resolve_fallback(reference, base), reference);
        assert_eq!(
            absolute_url::resolve_bytes_fallback(reference.as_bytes(), base.as_bytes()),
            reference.as_bytes()
        );
        assert_eq!(Base::new(base).resolve_fallback(reference), reference);
    }
    // Bytes that are not UTF-8 are named in valid UTF-8, each as \xHH.
    let error = resolve_bytes(b"//\xff\x00", b"x").unwrap_err();
    assert_eq!(
        error.to_string(),
        "the base has no scheme to lend to the network-path reference \"//\\xff\\x00\""
    );
    assert_eq!(error.reference(), b"//\xff\x00");
    let boxed: Box<dyn std::error::Error + Send + Sync> = Box::new(error);
    assert!(boxed.to_string().contains("no scheme"));
}

#[test]
fn the_message_names_a_long_reference_by_its_head_and_the_error_keeps_it_whole() {
    let long = format!("//{}", "\u{e9}".repeat(5 << 20)); // ten megabytes and two
    let head = format!("//{}", "\u{e9}".repeat(49)); // the head, cut where a character ends
    let want = format!(
        "the base has no scheme to lend to the network-path reference \"{}\"... ({} bytes)",
        head,
        long.len()
    );
    for error in [
        resolve(&long, "xx").unwrap_err(),
        resolve_bytes(long.as_bytes(), b"xx").unwrap_err(),
        Base::new("xx").resolve(&long).unwrap_err(),
    ] {
        assert_eq!(error.to_string(), want);
        assert!(error.to_string().len() <= 1024);
        assert!(error.reference() == long.as_bytes(), "the error's reference is not the whole reference");
    }
    // Ten megabytes that are not UTF-8: still a short line of it.
    let mut bytes = b"/".to_vec();
    bytes.resize(10 << 20, 0xff);
    let error = Base::new("/no/host").resolve_bytes(&bytes).unwrap_err();
    let message = error.to_string();
    assert!(message.len() <= 1024 && !message.contains('\n'), "{}", message);
    assert!(message.ends_with("\\xff\"... (10485760 bytes)"), "{}", message);
    assert!(error.into_reference() == bytes);
}

#[test]
fn a_failed_resolution_into_a_buffer_empties_it() {
    let base = Base::new("/no/host");
    let mut text = String::from("old");
    assert!(matches!(base.resolve_into("/a", &mut text), Err(Error::NoHost { .. })));
    assert_eq!(text, "");
    text.push_str("old");
    assert!(matches!(absolute_url::resolve_into("//a", "xx", &mut text), Err(Error::NoScheme { .. })));
    assert_eq!(text, "");
    let mut bytes = b"old".to_vec();
    assert!(base.resolve_bytes_into(b"/a", &mut bytes).is_err());
    assert_eq!(bytes, b"");
    bytes.extend_from_slice(b"old");
    assert!(absolute_url::resolve_bytes_into(b"//a", b"xx", &mut bytes).is_err());
    assert_eq!(bytes, b"");
    // The next good reference is answered as ever.
    base.resolve_into("a", &mut text).unwrap();
    assert_eq!(text, "/no/a");
}

#[test]
fn an_answer_into_a_buffer_replaces_its_contents_and_reuses_its_capacity() {
    let base = Base::new("http://example.com/dir/page.html");
    let mut out = String::with_capacity(256);
    let storage = out.as_ptr();
    for (reference, want) in [
        ("img/a.png", "http://example.com/dir/img/a.png"),
        ("/x", "http://example.com/x"),
        ("", "http://example.com/dir/"),
        ("https://other.org/a", "https://other.org/a"),
    ] {
        base.resolve_into(reference, &mut out).unwrap();
        assert_eq!(out, want);
        assert_eq!(out.as_ptr(), storage, "the buffer was not reused for {:?}", reference);
        absolute_url::resolve_into(reference, base.text(), &mut out).unwrap();
        assert_eq!(out, want);
        assert_eq!(out.as_ptr(), storage);
    }
    let mut bytes = Vec::with_capacity(256);
    let storage = bytes.as_ptr();
    base.resolve_bytes_into(b"a\x00b", &mut bytes).unwrap();
    assert_eq!(bytes, b"http://example.com/dir/a\x00b");
    absolute_url::resolve_bytes_into(b"//c", b"s://h/", &mut bytes).unwrap();
    assert_eq!(bytes, b"s://c");
    assert_eq!(bytes.as_ptr(), storage);
    // A buffer too small grows to take the answer whole.
    let mut small = String::new();
    let long = "segment/".repeat(10_000);
    base.resolve_into(&long, &mut small).unwrap();
    assert_eq!(small, format!("http://example.com/dir/{}", long));
}

#[test]
fn one_base_serves_many_threads_at_once() {
    fn shared<T: Send + Sync>() {}
    shared::<Base>();
    let base = std::sync::Arc::new(Base::new("http://h/d/f"));
    let threads: Vec<_> = (0..8)
        .map(|t| {
            let base = std::sync::Arc::clone(&base);
            std::thread::spawn(move || {
                let mut out = String::new();
                for i in 0..20_000 {
                    let reference = format!("{}/{}", t, i);
                    base.resolve_into(&reference, &mut out).unwrap();
                    assert_eq!(out, format!("http://h/d/{}", reference));
                    assert_eq!(base.resolve("//x").unwrap(), "http://x");
                }
            })
        })
        .collect();
    for thread in threads {
        thread.join().unwrap();
    }
    // Scoped threads borrow a base on the stack as well.
    let local = Base::new("s://h/p/q");
    std::thread::scope(|scope| {
        for _ in 0..4 {
            scope.spawn(|| assert_eq!(local.resolve("/r").unwrap(), "s://h/r"));
        }
    });
}

#[test]
fn a_base_owns_its_copy_and_survives_moves_and_clones() {
    let mut text = String::from("http://h/d/f");
    let base = Base::new(&text);
    text.clear();
    text.push_str("xx");
    let moved = vec![base];
    let copy = moved[0].clone();
    drop(moved);
    assert_eq!(copy.resolve("a").unwrap(), "http://h/d/a");
    assert_eq!(copy.text(), "http://h/d/f");
    assert_eq!(format!("{:?}", copy), "Base(\"http://h/d/f\")");
    let empty = Base::new("");
    assert_eq!(empty.resolve("a").unwrap(), "a");
    assert!(matches!(empty.resolve("/a"), Err(Error::NoHost { .. })));
    assert!(matches!(empty.resolve("//a"), Err(Error::NoScheme { .. })));
}

#[test]
fn nul_bytes_are_ordinary_bytes_and_are_copied() {
    // A NUL is not a letter, nor ':', '/' or '?'.
    let cases: [(&[u8], &[u8], &[u8]); 6] = [
        (b"a\x00b", b"http://h/d/f", b"http://h/d/a\x00b"),
        (b"\x00//a", b"http://h/d/f", b"http://h/d/\x00//a"),
        (b"ab\x00://x", b"http://h/d/f", b"http://h/d/ab\x00://x"),
        (b"a", b"http://h/d\x00/f", b"http://h/d\x00/a"),
        (b"/a", b"s://h\x00x/p", b"s://h\x00x/a"),
        (b"a", b"\x00?/x", b"a"),
    ];
    for (reference, base, want) in cases {
        assert_eq!(resolve_bytes(reference, base).unwrap(), want, "{:?} against {:?}", reference, base);
        let text = (std::str::from_utf8(reference).unwrap(), std::str::from_utf8(base).unwrap());
        assert_eq!(resolve(text.0, text.1).unwrap().as_bytes(), want);
        assert_eq!(Base::new(text.1).resolve_bytes(reference).unwrap(), want);
    }
}

#[test]
fn non_ascii_text_comes_through_byte_for_byte() {
    assert_eq!(resolve("é/€/😀", "http://h/d/f").unwrap(), "http://h/d/é/€/😀");
    // A non-ASCII character is never a letter, nor ':', '/' or '?'.
    assert_eq!(resolve("é://x", "/d/f").unwrap(), "/d/é://x");
    assert_eq!(resolve("a", "/d/\u{12f}?/e").unwrap(), "/d/a");
    assert_eq!(resolve_fallback_host("ÿ://h/x"), "/a");
    assert_eq!(Base::new("http://h/😀/x?q/").resolve("😁").unwrap(), "http://h/😀/😁");
    assert_eq!(Base::new("http://h/d/f").resolve(":::ü").unwrap(), "http://h/d/ü");
    // The buffer form over a base that is not ASCII: colons dropped from the
    // reference leave the kept prefix whole, up to a character beside the cut.
    let mut out = String::new();
    for (reference, base, want) in [(":/a", "http://hé/x", "http://hé/a"), ("::b", "/é/f", "/é/b")] {
        Base::new(base).resolve_into(reference, &mut out).unwrap();
        assert_eq!(out, want, "{reference} against {base}");
    }
    // Bytes that are not UTF-8 keep their bytes too.
    assert_eq!(resolve_bytes(b"\xff\xfe", b"http://h/\xc3/f").unwrap(), b"http://h/\xc3/\xff\xfe");
    assert_eq!(Base::new("s://h/").resolve_bytes(b"/\x80").unwrap(), b"s://h/\x80");
}

fn resolve_fallback_host(base: &str) -> String {
    absolute_url::resolve_fallback("/a", base)
}

#[test]
fn serves_tells_what_a_browser_follows_as_the_splice_does() {
    let cases: &[(&str, bool)] = &[
        ("", false),
        ("#top", false),
        ("?page=2", false),
        ("mailto:x@example.com", false),
        ("tel:1", false),
        ("h2://x/y", false),
        ("HTTP://X", false),
        ("img/a.png", true),
        ("/about", true),
        ("//cdn.example.net/x.js", true),
        ("1a:b", true),
        (":a", true),
        ("é:x", true),
        ("a_b:c", true),
    ];
    for &(reference, serves) in cases {
        assert_eq!(absolute_url::serves(reference), serves, "{:?}", reference);
        assert_eq!(absolute_url::serves(reference.as_bytes()), serves, "{:?} as bytes", reference);
    }
}

#[test]
fn a_borrowing_base_lends_from_the_text_it_borrows() {
    fn shared<T: Copy + Send + Sync>() {}
    shared::<BaseRef<'static>>();
    let page = String::from("http://h/d/f?q");
    let base = BaseRef::new(&page);
    assert_eq!(base.text().as_ptr(), page.as_ptr(), "the text was copied");
    let copy = base;
    assert_eq!(copy.resolve("a").unwrap(), "http://h/d/a");
    assert_eq!(format!("{:?}", copy), "BaseRef(\"http://h/d/f?q\")");
    // An owning base lends its own copy the same way.
    let owned = Base::new(&page);
    assert_eq!(owned.as_base_ref().text().as_ptr(), owned.text().as_ptr());
    assert_eq!(owned.as_base_ref().resolve("/x").unwrap(), "http://h/x");
    // Threads share one.
    std::thread::scope(|scope| {
        for _ in 0..4 {
            scope.spawn(|| assert_eq!(base.resolve("//c/d").unwrap(), "http://c/d"));
        }
    });
}

#[test]
fn a_new_answer_is_allocated_at_its_size() {
    let base = Base::new("http://example.com/dir/page.html");
    for reference in ["img/a.png", "/x", "//cdn.example.net/lib.js", "https://other.org/a", "::b", ""] {
        let answers = [
            resolve(reference, base.text()).unwrap(),
            base.resolve(reference).unwrap(),
            BaseRef::new(base.text()).resolve(reference).unwrap(),
        ];
        for answer in answers {
            assert_eq!(answer.capacity(), answer.len(), "{:?}", reference);
        }
        let bytes = resolve_bytes(reference.as_bytes(), base.text().as_bytes()).unwrap();
        assert_eq!(bytes.capacity(), bytes.len());
        let bytes = base.resolve_bytes(reference.as_bytes()).unwrap();
        assert_eq!(bytes.capacity(), bytes.len());
    }
}
