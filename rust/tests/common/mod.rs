// SPDX-License-Identifier: MIT
//! What the tests share: where the project's tree is, and the rule for a
//! test that cannot run here.
#![allow(dead_code)]
use std::path::PathBuf;

/// The project's tree: ABSOLUTE_URL_SOURCE_DIR, or the folder around the
/// crate; `None` for a packaged crate built elsewhere.
pub fn source_root() -> Option<PathBuf> {
    let root = match std::env::var_os("ABSOLUTE_URL_SOURCE_DIR") {
        Some(dir) => PathBuf::from(dir),
        None => PathBuf::from(env!("CARGO_MANIFEST_DIR")).join(".."),
    };
    if root.join("tests").join("cases.json").is_file() {
        Some(root)
    } else {
        None
    }
}

/// A test that cannot run here says why and passes, unless
/// ABSOLUTE_URL_NO_SKIPS is set (as CI sets it), where it fails.
pub fn cannot_run(why: &str) {
    if std::env::var_os("ABSOLUTE_URL_NO_SKIPS").is_some() {
        panic!("{} (and ABSOLUTE_URL_NO_SKIPS is set)", why);
    }
    eprintln!("not run: {}", why);
}

/// One case: reference, base, answer, and how the answer comes about.
pub type Case = (Vec<u8>, Vec<u8>, Vec<u8>, String);

/// The case table as the build writes it from tests/cases.json, which
/// ABSOLUTE_URL_CASES names: a line a case, reference, base and answer in
/// hex, the status (Ok, NoScheme, NoHost), the own-scheme flag (1 or 0).
pub fn cases() -> Vec<Case> {
    let path = std::env::var_os("ABSOLUTE_URL_CASES")
        .expect("ABSOLUTE_URL_CASES names the case table that a CMake build writes (BUILD/tests/cases.tsv)");
    let text = std::fs::read_to_string(&path).unwrap_or_else(|e| panic!("{:?}: {}", path, e));
    let hex = |h: &str| -> Vec<u8> {
        assert!(h.len() % 2 == 0, "{:?}: not hex", h);
        (0..h.len()).step_by(2).map(|i| u8::from_str_radix(&h[i..i + 2], 16).expect("hex")).collect()
    };
    let row = |line: &str| match line.split('\t').collect::<Vec<_>>()[..] {
        [r, b, e, status, "0" | "1"] => (hex(r), hex(b), hex(e), status.to_string()),
        _ => panic!("not a case: {:?}", line),
    };
    text.lines().map(row).collect()
}
