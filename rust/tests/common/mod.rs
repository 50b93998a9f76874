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

/// A text of the case table as bytes: `\xHH` is the byte HH, `\\` a
/// backslash, every other character its own byte.
pub fn case_bytes(text: &str) -> Vec<u8> {
    let chars: Vec<char> = text.chars().collect();
    let mut out = Vec::new();
    let mut i = 0;
    while i < chars.len() {
        if chars[i] == '\\' && chars.get(i + 1) == Some(&'x') {
            let hex: String = chars[i + 2..i + 4].iter().collect();
            out.push(u8::from_str_radix(&hex, 16).expect("two hex digits after \\x"));
            i += 4;
        } else if chars[i] == '\\' {
            out.push(b'\\');
            i += 2;
        } else {
            out.push(u8::try_from(u32::from(chars[i])).expect("an ASCII character in the table"));
            i += 1;
        }
    }
    out
}
