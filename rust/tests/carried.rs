// SPDX-License-Identifier: MIT
//! The crate carries the library's sources in csrc/: they must be the tree's
//! own, byte for byte, and the crate's version the library's.
mod common;

use std::fs;
use std::path::Path;

/// What build.rs compiles, as it lies in the tree.
const CARRIED: [&str; 5] = [
    "src/resolve.cpp",
    "src/splice.h",
    "include/absolute_url.h",
    "include/absolute_url_version.h",
    "LICENSE",
];

#[test]
fn the_carried_sources_are_the_trees() {
    let root = match common::source_root() {
        Some(root) => root,
        None => return common::cannot_run("the crate is built away from the tree: no sources to compare"),
    };
    let csrc = Path::new(env!("CARGO_MANIFEST_DIR")).join("csrc");
    for name in CARRIED {
        let carried = fs::read(csrc.join(name)).unwrap_or_else(|e| panic!("csrc/{}: {}", name, e));
        let tree = fs::read(root.join(name)).unwrap_or_else(|e| panic!("{}: {}", name, e));
        assert!(carried == tree, "csrc/{} differs from {}: copy it again (rust/check.sh does)", name, name);
    }
    // The splice's own includes are all carried.
    let resolve = fs::read_to_string(root.join("src/resolve.cpp")).unwrap();
    let splice = fs::read_to_string(root.join("src/splice.h")).unwrap();
    for line in resolve.lines().chain(splice.lines()) {
        if let Some(name) = line.strip_prefix("#include \"") {
            let name = name.trim_end_matches('"');
            assert!(CARRIED.iter().any(|c| c.ends_with(name)), "{} is included but not carried", name);
        }
    }
}

#[test]
fn the_crate_has_the_librarys_version() {
    let header =
        fs::read_to_string(Path::new(env!("CARGO_MANIFEST_DIR")).join("csrc/include/absolute_url_version.h"))
            .expect("the carried version header");
    let wanted = format!("#define ABSOLUTE_URL_VERSION \"{}\"", env!("CARGO_PKG_VERSION"));
    assert!(header.lines().any(|line| line == wanted), "Cargo.toml's version is not the library's");
}
