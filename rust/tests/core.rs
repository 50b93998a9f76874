// SPDX-License-Identifier: MIT
//! The core the crate was built with is the tree's: the tree itself, or, in a
//! packaged crate, a copy of it byte for byte; and the crate's version is the
//! library's.
mod common;

use std::fs;
use std::path::{Path, PathBuf};

fn core_dir() -> PathBuf {
    PathBuf::from(env!("ABSOLUTE_URL_CORE_DIR"))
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

#[test]
fn the_core_is_the_trees() {
    let root = match common::source_root() {
        Some(root) => root,
        None => return common::cannot_run("the crate is built away from the tree: no sources to compare"),
    };
    let core = core_dir();
    if core.canonicalize().ok() == root.canonicalize().ok() {
        return; // built from the tree itself
    }
    let mut carried = Vec::new();
    files(&core, &core, &mut carried);
    assert!(carried.contains(&PathBuf::from("src/resolve.cpp")), "the packaged crate carries no core");
    for name in &carried {
        let tree = fs::read(root.join(name)).unwrap_or_else(|e| panic!("{}: {}", name.display(), e));
        assert!(
            fs::read(core.join(name)).unwrap() == tree,
            "the packaged crate's {} differs from the tree's",
            name.display()
        );
    }
    assert!(carried.contains(&PathBuf::from("LICENSE")), "the licence is not carried");
}

#[test]
fn the_crate_has_the_librarys_version() {
    let header =
        fs::read_to_string(core_dir().join("include/absolute_url_version.h")).expect("the version header");
    let wanted = format!("#define ABSOLUTE_URL_VERSION \"{}\"", env!("CARGO_PKG_VERSION"));
    assert!(header.lines().any(|line| line == wanted), "Cargo.toml's version is not the library's");
}
