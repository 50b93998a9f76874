// SPDX-License-Identifier: MIT
//! The crate answers as the C library does: the project's case table through
//! every entry point, and the fuzz corpus as the native tool answers it.
//!
//! ABSOLUTE_URL_CASES: the case table as a CMake build writes it
//! (BUILD/tests/cases.tsv); ABSOLUTE_URL_SOURCE_DIR: the project's tree, when
//! the crate is built away from it; ABSOLUTE_URL_NATIVE_TOOL: the native
//! absolute-url, for the corpus.
mod common;

use absolute_url::{Base, BaseRef, Error};
use std::fs;
use std::io::Write;
use std::os::unix::ffi::OsStrExt;
use std::process::{Command, Stdio};

/// The answer, or the kind of error, that one pair gets.
#[derive(Debug, PartialEq, Eq)]
enum Outcome {
    Answer(Vec<u8>),
    NoScheme,
    NoHost,
}

fn outcome(result: Result<Vec<u8>, Error>, reference: &[u8]) -> Outcome {
    match result {
        Ok(answer) => Outcome::Answer(answer),
        Err(error) => {
            assert_eq!(error.reference(), reference, "the error keeps the reference");
            match error {
                Error::NoScheme { .. } => Outcome::NoScheme,
                Error::NoHost { .. } => Outcome::NoHost,
                other => panic!("unexpected {:?}", other),
            }
        }
    }
}

/// Every entry point's outcome on one pair, by name; the text forms where
/// both texts are UTF-8.
fn outcomes(reference: &[u8], base: &[u8]) -> Vec<(&'static str, Outcome)> {
    let mut got = vec![("resolve_bytes", outcome(absolute_url::resolve_bytes(reference, base), reference))];
    let mut out = b"old".to_vec();
    let into = absolute_url::resolve_bytes_into(reference, base, &mut out).map(|()| out.clone());
    got.push(("resolve_bytes_into", outcome(into, reference)));
    if let (Ok(reference_text), Ok(base_text)) = (std::str::from_utf8(reference), std::str::from_utf8(base)) {
        let text = |result: Result<String, Error>| outcome(result.map(String::into_bytes), reference);
        got.push(("resolve", text(absolute_url::resolve(reference_text, base_text))));
        let mut out = String::from("old");
        let into = absolute_url::resolve_into(reference_text, base_text, &mut out).map(|()| out.clone());
        got.push(("resolve_into", text(into)));
        let prepared = Base::new(base_text);
        got.push(("Base::resolve", text(prepared.resolve(reference_text))));
        let mut out = String::from("old");
        let into = prepared.resolve_into(reference_text, &mut out).map(|()| out.clone());
        got.push(("Base::resolve_into", text(into)));
        got.push(("Base::resolve_bytes", outcome(prepared.resolve_bytes(reference), reference)));
        let mut out = b"old".to_vec();
        let into = prepared.resolve_bytes_into(reference, &mut out).map(|()| out.clone());
        got.push(("Base::resolve_bytes_into", outcome(into, reference)));
        // A borrowing base answers as the owning one, made either way.
        for (form, borrowed) in
            [("BaseRef", BaseRef::new(base_text)), ("Base::as_base_ref", prepared.as_base_ref())]
        {
            got.push((form, text(borrowed.resolve(reference_text))));
            let mut out = String::from("old");
            got.push((form, text(borrowed.resolve_into(reference_text, &mut out).map(|()| out.clone()))));
            got.push((form, outcome(borrowed.resolve_bytes(reference), reference)));
            let mut out = b"old".to_vec();
            got.push((
                form,
                outcome(borrowed.resolve_bytes_into(reference, &mut out).map(|()| out.clone()), reference),
            ));
        }
        let fallback = absolute_url::resolve_fallback(reference_text, base_text).into_bytes();
        let want = match &got[0].1 {
            Outcome::Answer(answer) => answer.clone(),
            _ => reference.to_vec(),
        };
        assert_eq!(fallback, want, "resolve_fallback");
        assert_eq!(prepared.resolve_fallback(reference_text).into_bytes(), want, "Base::resolve_fallback");
        assert_eq!(BaseRef::new(base_text).resolve_fallback(reference_text).into_bytes(), want, "BaseRef");
    }
    got
}

fn check(reference: &[u8], base: &[u8], want: &Outcome, what: &str) -> usize {
    let got = outcomes(reference, base);
    for (form, outcome) in &got {
        assert_eq!(
            outcome,
            want,
            "{} {}({:?}, {:?})",
            what,
            form,
            String::from_utf8_lossy(reference),
            String::from_utf8_lossy(base)
        );
    }
    got.len()
}

#[test]
fn every_row_of_the_case_table_through_every_form() {
    let (mut rows, mut text_rows) = (0, 0);
    for (reference, base, expected, status) in common::cases() {
        let want = match status.as_str() {
            "Ok" => Outcome::Answer(expected.clone()),
            "NoScheme" => Outcome::NoScheme,
            "NoHost" => Outcome::NoHost,
            other => panic!("unknown status {} in the table", other),
        };
        if want != Outcome::Answer(expected.clone()) {
            // A failure's legacy answer is the reference.
            assert_eq!(expected, reference);
        }
        if check(&reference, &base, &want, "the case table:") > 2 {
            text_rows += 1;
        }
        rows += 1;
    }
    assert!(rows >= 90, "only {} rows", rows);
    assert!(text_rows >= 85, "only {} rows as text", text_rows);
}

/// What the native tool answers for one reference against one base.
fn native(tool: &str, reference: &[u8], base: &[u8], name: &str) -> Outcome {
    let mut child = Command::new(tool)
        .arg("-0")
        .arg("--")
        .arg(std::ffi::OsStr::from_bytes(base))
        .stdin(Stdio::piped())
        .stdout(Stdio::piped())
        .stderr(Stdio::piped())
        .spawn()
        .unwrap_or_else(|e| panic!("{}: {}", tool, e));
    let mut input = reference.to_vec();
    input.push(0);
    child.stdin.take().expect("stdin").write_all(&input).expect("the tool reads its input");
    let run = child.wait_with_output().expect("the tool runs");
    let stderr = String::from_utf8_lossy(&run.stderr);
    match run.status.code() {
        Some(0) => {
            let mut answer = run.stdout;
            assert_eq!(answer.pop(), Some(0), "{}: an answer ends with a NUL", name);
            Outcome::Answer(answer)
        }
        Some(1) if stderr.contains("no scheme") => Outcome::NoScheme,
        Some(1) if stderr.contains("no host") => Outcome::NoHost,
        other => panic!("the tool failed on {}: {:?} {}", name, other, stderr),
    }
}

#[test]
fn the_fuzz_corpus_is_answered_as_the_native_tool_answers() {
    let (root, tool) = match (common::source_root(), std::env::var("ABSOLUTE_URL_NATIVE_TOOL")) {
        (Some(root), Ok(tool)) => (root, tool),
        _ => return common::cannot_run("the fuzz corpus needs the tree and ABSOLUTE_URL_NATIVE_TOOL"),
    };
    let mut compared = 0;
    for entry in fs::read_dir(root.join("fuzz").join("corpus")).expect("fuzz/corpus") {
        let path = entry.expect("a corpus entry").path();
        let input = fs::read(&path).expect("a corpus file");
        // A reference, a NUL, then a base up to the next NUL.
        let mut fields = input.splitn(2, |&b| b == 0);
        let reference = fields.next().unwrap_or_default();
        let base = fields.next().unwrap_or_default().split(|&b| b == 0).next().unwrap_or_default();
        let name = path.display().to_string();
        check(reference, base, &native(&tool, reference, base, &name), &name);
        compared += 1;
    }
    assert!(compared > 100, "only {} corpus inputs compared", compared);
}
