// SPDX-License-Identifier: MIT
//! Compiles the library's splice, from the tree around the crate where it
//! stands there, or from the copy a packaged crate carries in csrc/; and
//! writes the status values of its header out as Rust constants, so that the
//! crate names statuses as the header does and never by number.
use std::env;
use std::fs;
use std::path::{Path, PathBuf};

/// Where the core's `src/` and `include/` are: the tree that holds this crate
/// as its `rust/` folder, or else the packaged crate's own `csrc/`.
fn core_dir(manifest: &Path) -> PathBuf {
    let tree = manifest.parent().filter(|root| {
        manifest.file_name() == Some("rust".as_ref()) && root.join("src").join("resolve.cpp").is_file()
    });
    match tree {
        Some(root) => root.to_path_buf(),
        None => manifest.join("csrc"),
    }
}

fn main() {
    let manifest = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR"));
    let core = core_dir(&manifest);
    let header = core.join("include").join("absolute_url.h");
    let out = PathBuf::from(env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));
    for dir in ["src", "include"] {
        println!("cargo:rerun-if-changed={}", core.join(dir).display());
    }
    // The tests compare the core they were built with against the tree.
    println!("cargo:rustc-env=ABSOLUTE_URL_CORE_DIR={}", core.display());

    let text = fs::read_to_string(&header).unwrap_or_else(|e| panic!("{}: {}", header.display(), e));
    let statuses = statuses(&text);
    let mut constants = String::from(
        "// The statuses of absolute_url.h, as its enumeration numbers them, and its message room.\n",
    );
    // The C side checks every value read here against its own enumeration.
    let mut checks = String::from("#include \"absolute_url.h\"\n");
    for (name, value) in &statuses {
        constants += &["pub const ", name, ": Status = ", &value.to_string(), ";\n"].concat();
        checks += &[
            "static_assert(",
            name,
            " == ",
            &value.to_string(),
            ", \"",
            name,
            " as the crate reads it\");\n",
        ]
        .concat();
    }
    // The room for a message, which the crate gives the library on its stack.
    let message_size = define(&text, "ABSOLUTE_URL_MESSAGE_SIZE");
    constants +=
        &["pub const ABSOLUTE_URL_MESSAGE_SIZE: usize = ", &message_size.to_string(), ";\n"].concat();
    checks += &[
        "static_assert(ABSOLUTE_URL_MESSAGE_SIZE == ",
        &message_size.to_string(),
        ", \"ABSOLUTE_URL_MESSAGE_SIZE as the crate reads it\");\n",
    ]
    .concat();
    // The crate keeps a prepared base in storage of this shape.
    checks.push_str(
        "static_assert(sizeof(absoluteURLBase) == sizeof(const char *) + 3 * sizeof(size_t) &&\n\
         \x20             alignof(absoluteURLBase) == alignof(size_t), \"a prepared base as the crate stores it\");\n",
    );
    fs::write(out.join("status.rs"), constants).expect("OUT_DIR is writable");
    let check = out.join("status_check.cpp");
    fs::write(&check, checks).expect("OUT_DIR is writable");

    let mut build = cc::Build::new();
    build
        .cpp(true)
        // The splice throws nothing and needs nothing of the C++ runtime.
        .cpp_link_stdlib(None)
        .include(core.join("include"))
        .include(core.join("src"))
        .define("ABSOLUTE_URL_BUILDING", None)
        .file(core.join("src").join("resolve.cpp"))
        .file(&check)
        .warnings(true);
    if build.get_compiler().is_like_msvc() {
        build.flag("/std:c++17");
    } else {
        build.flag("-std=c++17").flag("-fvisibility=hidden").flag("-fno-exceptions").flag("-fno-rtti");
    }
    build.compile("absolute_url_splice");
}

/// The value of `#define NAME value` in the header.
fn define(header: &str, name: &str) -> usize {
    let prefix = ["#define ", name, " "].concat();
    header
        .lines()
        .find_map(|line| line.strip_prefix(&prefix))
        .and_then(|value| value.trim().parse().ok())
        .unwrap_or_else(|| panic!("absolute_url.h: no #define {} with a number", name))
}

/// The enumerators of `typedef enum absoluteURLStatus { ... }`: name and value.
fn statuses(header: &str) -> Vec<(String, i64)> {
    let body = header
        .split("typedef enum absoluteURLStatus {")
        .nth(1)
        .and_then(|rest| rest.split('}').next())
        .unwrap_or_else(|| panic!("absolute_url.h: no enum absoluteURLStatus"));
    let mut plain = String::new();
    let mut rest = body;
    while let Some(start) = rest.find("/*") {
        plain.push_str(&rest[..start]);
        rest = rest[start..].find("*/").map_or("", |end| &rest[start + end + 2..]);
    }
    plain.push_str(rest);
    let found: Vec<(String, i64)> = plain
        .split(',')
        .map(str::trim)
        .filter(|item| !item.is_empty())
        .map(|item| {
            let (name, value) = item
                .split_once('=')
                .unwrap_or_else(|| panic!("absolute_url.h: status {:?} has no value", item));
            let value = value.trim().parse().unwrap_or_else(|_| panic!("absolute_url.h: status {:?}", item));
            (name.trim().to_owned(), value)
        })
        .collect();
    assert!(!found.is_empty(), "absolute_url.h: enum absoluteURLStatus is empty");
    found
}
