// SPDX-License-Identifier: MIT
//! Per link set: the url crate's `Url::join` on a base parsed once, the
//! crate's `resolve`, `Base::resolve` and `Base::resolve_into`, and the C
//! library's prepared buffer form, each over every reference of the set; and
//! the floor that `resolve` is held to, the two pieces of each answer put
//! together in a new `String` and nothing more.
//!
//! Per crawl of 4,096 pages, each with a base of its own and 7 or 87 links:
//! one-shot calls, against a base made for each page.
use absolute_url::{Base, BaseRef};
use absolute_url_bench::{link_set, pages, pieces, CPrepared};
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
        // Every reference of the sets is answered, so the floor makes as many
        // answers as `resolve` does.
        let parts: Vec<_> = references
            .iter()
            .map(|reference| pieces(reference, &set.base).expect("the base serves every reference"))
            .collect();
        group.bench_function("floor", |b| {
            b.iter(|| {
                for &(kept, rest) in &parts {
                    let (kept, rest) = black_box((kept, rest));
                    let mut answer = String::with_capacity(kept.len() + rest.len());
                    answer.push_str(kept);
                    answer.push_str(rest);
                    black_box(answer);
                }
            })
        });
        let mut out = String::with_capacity(256);
        group.bench_function("resolve_into", |b| {
            b.iter(|| {
                for reference in references {
                    let _ = black_box(absolute_url::resolve_into(black_box(reference), &set.base, &mut out));
                    black_box(out.as_ptr());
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
        group.bench_function("base_resolve_into", |b| {
            b.iter(|| {
                for reference in references {
                    let _ = black_box(base.resolve_into(black_box(reference), &mut out));
                    black_box(out.as_ptr());
                }
            })
        });
        let mut bytes = Vec::with_capacity(256);
        group.bench_function("base_resolve_bytes_into", |b| {
            b.iter(|| {
                for reference in references {
                    let _ = black_box(base.resolve_bytes_into(black_box(reference.as_bytes()), &mut bytes));
                    black_box(bytes.as_ptr());
                }
            })
        });
        // Answers taken as a Vec: one-shot calls, a base's calls, its batch.
        group.bench_function("vec_resolve", |b| {
            b.iter(|| {
                let answers: Vec<_> = black_box(references)
                    .iter()
                    .map(|reference| absolute_url::resolve(reference, &set.base))
                    .collect();
                black_box(answers)
            })
        });
        group.bench_function("vec_base_resolve", |b| {
            b.iter(|| {
                let answers: Vec<_> =
                    black_box(references).iter().map(|reference| base.resolve(reference)).collect();
                black_box(answers)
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

/// A crawl: per page, a base of its own and the links found on it.
fn crawls(c: &mut Criterion) {
    for (set, links) in [(link_set("realistic"), 7), (link_set("documentation"), 87)] {
        let doubled: Vec<String> = set.references.iter().chain(&set.references).cloned().collect();
        let crawl = pages(&set, &doubled, 4096, links);
        let mut group = c.benchmark_group(format!("pages_{}", links));
        // Making a base, per page.
        group.throughput(Throughput::Elements(crawl.len() as u64));
        group.bench_function("base_new", |b| {
            b.iter(|| {
                for page in &crawl {
                    black_box(Base::new(black_box(&page.base)));
                }
            })
        });
        // Then per link.
        group.throughput(Throughput::Elements((crawl.len() * links) as u64));
        group.bench_function("resolve", |b| {
            b.iter(|| {
                for page in &crawl {
                    for reference in page.references {
                        let _ = black_box(absolute_url::resolve(black_box(reference), &page.base));
                    }
                }
            })
        });
        let mut out = String::with_capacity(256);
        group.bench_function("resolve_into", |b| {
            b.iter(|| {
                for page in &crawl {
                    for reference in page.references {
                        let _ =
                            black_box(absolute_url::resolve_into(black_box(reference), &page.base, &mut out));
                        black_box(out.as_ptr());
                    }
                }
            })
        });
        group.bench_function("base_resolve", |b| {
            b.iter(|| {
                for page in &crawl {
                    let base = Base::new(&page.base);
                    for reference in page.references {
                        let _ = black_box(base.resolve(black_box(reference)));
                    }
                }
            })
        });
        group.bench_function("base_resolve_into", |b| {
            b.iter(|| {
                for page in &crawl {
                    let base = Base::new(&page.base);
                    for reference in page.references {
                        let _ = black_box(base.resolve_into(black_box(reference), &mut out));
                        black_box(out.as_ptr());
                    }
                }
            })
        });
        group.bench_function("base_ref_resolve", |b| {
            b.iter(|| {
                for page in &crawl {
                    let base = BaseRef::new(&page.base);
                    for reference in page.references {
                        let _ = black_box(base.resolve(black_box(reference)));
                    }
                }
            })
        });
        group.bench_function("base_ref_resolve_into", |b| {
            b.iter(|| {
                for page in &crawl {
                    let base = BaseRef::new(&page.base);
                    for reference in page.references {
                        let _ = black_box(base.resolve_into(black_box(reference), &mut out));
                        black_box(out.as_ptr());
                    }
                }
            })
        });
        // Answers taken as a Vec, a page at a time.
        group.bench_function("vec_resolve", |b| {
            b.iter(|| {
                for page in &crawl {
                    let answers: Vec<_> = black_box(page.references)
                        .iter()
                        .map(|reference| absolute_url::resolve(reference, &page.base))
                        .collect();
                    black_box(answers);
                }
            })
        });
        group.bench_function("vec_base_ref_resolve", |b| {
            b.iter(|| {
                for page in &crawl {
                    let base = BaseRef::new(&page.base);
                    let answers: Vec<_> =
                        black_box(page.references).iter().map(|reference| base.resolve(reference)).collect();
                    black_box(answers);
                }
            })
        });
        group.throughput(Throughput::Elements(crawl.len() as u64));
        group.bench_function("base_ref_new", |b| {
            b.iter(|| {
                for page in &crawl {
                    black_box(BaseRef::new(black_box(&page.base)));
                }
            })
        });
        group.finish();
    }
}

criterion_group!(benches, link_sets, crawls);
criterion_main!(benches);
