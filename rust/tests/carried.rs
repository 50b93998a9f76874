// SPDX-License-Identifier: MIT
//! The crate carries the library's sources in csrc/: they must be the tree's
//! own, byte for byte, all that the splice includes, and the crate's version
//! the library's.
mod common;

use std::fs;
use std::path::{Path, PathBuf};

fn csrc() -> PathBuf {
    Path::new(env!("CARGO_MANIFEST_DIR")).join("csrc")
}

/// Every file under `dir`, as a path relative to `top`.
fn files(top: &Path, dir: &Path, found: &mut Vec<PathBuf>) {
    for entry in fs::read_dir(dir).unwrap_or_else(|e| panic!("{}: {}", dir.display(), e)) {
        let path = entry.expect("a folder entry").path();
        if path.is_dir() {
            files(top, &path, found);
        } else {
            found.push(path.strip_prefix(top).expect("under the top").to_path_buf());
        }
    }
}

/// The `#include "..."` names of a source.
fn includes(text: &str) -> Vec<String> {
    text.lines()
        .filter_map(|line| line.strip_prefix("#include \"")?.strip_suffix('"'))
        .map(str::to_owned)
        .collect()
}

#[test]
fn the_carried_sources_are_the_trees() {
    let root = match common::source_root() {
        Some(root) => root,
        None => return common::cannot_run("the crate is built away from the tree: no sources to compare"),
    };
    let mut carried = Vec::new();
    files(&csrc(), &csrc(), &mut carried);
    for name in &carried {
        let tree = fs::read(root.join(name)).unwrap_or_else(|e| panic!("{}: {}", name.display(), e));
        assert!(
            fs::read(csrc().join(name)).unwrap() == tree,
            "rust/csrc/{} differs from the tree's: run rust/sync-csrc.sh",
            name.display()
        );
    }
    // What the splice includes, from src/ or include/, is carried too.
    let mut pending = vec![PathBuf::from("src/resolve.cpp")];
    let mut seen = pending.clone();
    while let Some(name) = pending.pop() {
        assert!(carried.contains(&name), "{} is not carried: run rust/sync-csrc.sh", name.display());
        for included in includes(&fs::read_to_string(root.join(&name)).unwrap()) {
            for path in ["src", "include"].iter().map(|dir| Path::new(dir).join(&included)) {
                if root.join(&path).is_file() && !seen.contains(&path) {
                    seen.push(path.clone());
                    pending.push(path);
                }
            }
        }
    }
    assert!(carried.contains(&PathBuf::from("LICENSE")), "the licence is not carried");
}

#[test]
fn the_crate_has_the_librarys_version() {
    let header = fs::read_to_string(csrc().join("include/absolute_url_version.h"))
        .expect("the carried version header");
    let wanted = format!("#define ABSOLUTE_URL_VERSION \"{}\"", env!("CARGO_PKG_VERSION"));
    assert!(header.lines().any(|line| line == wanted), "Cargo.toml's version is not the library's");
}
