// SPDX-License-Identifier: MIT
//! Per link set: the url crate's `Url::join` on a base parsed once, the
//! crate's `resolve`, `Base::resolve` and `Base::resolve_into`, and the C
//! library's prepared buffer form, each over every reference of the set.
use absolute_url::Base;
use absolute_url_bench::{link_set, CPrepared};
use criterion::{black_box, criterion_group, criterion_main, Criterion, Throughput};

fn link_sets(c: &mut Criterion) {
    for set in [link_set("realistic"), link_set("documentation")] {
        let references = &set.references;
        let mut group = c.benchmark_group(set.name);
        group.throughput(Throughput::Elements(references.len() as u64));

        let parsed = url::Url::parse(&set.base).expect("the base is a URL");
        group.bench_function("url_join", |b| {
            b.iter(|| {
                for reference in references {
                    let _ = black_box(parsed.join(black_box(reference)));
                }
            })
        });
        group.bench_function("resolve", |b| {
            b.iter(|| {
                for reference in references {
                    let _ = black_box(absolute_url::resolve(black_box(reference), &set.base));
                }
            })
        });
        let base = Base::new(&set.base);
        group.bench_function("base_resolve", |b| {
            b.iter(|| {
                for reference in references {
                    let _ = black_box(base.resolve(black_box(reference)));
                }
            })
        });
        let mut out = String::with_capacity(1 << 16);
        group.bench_function("base_resolve_into", |b| {
            b.iter(|| {
                for reference in references {
                    let _ = black_box(base.resolve_into(black_box(reference), &mut out));
                    black_box(out.as_ptr());
                }
            })
        });
        let mut bytes = Vec::with_capacity(1 << 16);
        group.bench_function("base_resolve_bytes_into", |b| {
            b.iter(|| {
                for reference in references {
                    let _ = black_box(base.resolve_bytes_into(black_box(reference.as_bytes()), &mut bytes));
                    black_box(bytes.as_ptr());
                }
            })
        });
        let mut c_prepared = CPrepared::new(&set.base);
        // The C form answers as the crate does, before it is timed.
        for reference in references {
            let length = c_prepared.resolve_into(reference);
            if let Ok(answer) = base.resolve(reference) {
                assert_eq!(c_prepared.answer(length as usize), answer.as_bytes());
            }
        }
        group.bench_function("c_prepared_into", |b| {
            b.iter(|| {
                for reference in references {
                    black_box(c_prepared.resolve_into(black_box(reference)));
                }
            })
        });
        group.finish();
    }
}

criterion_group!(benches, link_sets);
criterion_main!(benches);
