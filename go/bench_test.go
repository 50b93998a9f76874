// SPDX-License-Identifier: MIT

// The splice against net/url's Parse + ResolveReference on the project's
// link sets (bench/links: a base on the first line, one reference a line),
// and against its own floors: the crossing into C alone, and the cheapest
// building of the answer from its two parts. Each iteration answers the
// whole set; ns/ref is the time per reference.
//
// The pages: a crawler's bases, one per page, each made for its links
// (4,096 pages of distinct bases, 7 or 87 links each, cut from the sets).
// Each iteration answers one page; ns/ref is the time per link, ns/base the
// time per page of making its Base alone.
package absoluteurl

import (
	"net/url"
	"os"
	"path/filepath"
	"strconv"
	"strings"
	"testing"
	"time"
)

func linkSet(b *testing.B, name string) (base string, references []string) {
	data, err := os.ReadFile(filepath.Join("..", "bench", "links", name+".txt"))
	if err != nil {
		b.Fatal(err)
	}
	lines := strings.Split(strings.TrimSuffix(string(data), "\n"), "\n")
	return lines[0], lines[1:]
}

// perReference reports the time per reference of the loop that began at start.
func perReference(b *testing.B, start time.Time, count int) {
	b.ReportMetric(float64(time.Since(start).Nanoseconds())/float64(b.N)/float64(count), "ns/ref")
}

var sink string

func BenchmarkLinks(b *testing.B) {
	for _, set := range []string{"realistic", "documentation"} {
		base, references := linkSet(b, set)
		// Each answer's parts, found before the floors are timed.
		kept, skipped := make([]int, len(references)), make([]int, len(references))
		for i, reference := range references {
			kept[i], skipped[i], _ = once(reference, base).parts(len(base), len(reference))
		}
		b.Run(set+"/net-url", func(b *testing.B) {
			start := time.Now()
			for i := 0; i < b.N; i++ {
				for _, reference := range references {
					parsedBase, _ := url.Parse(base)
					parsed, err := url.Parse(reference)
					if err == nil {
						sink = parsedBase.ResolveReference(parsed).String()
					}
				}
			}
			perReference(b, start, len(references))
		})
		b.Run(set+"/net-url-base-parsed-once", func(b *testing.B) {
			start := time.Now()
			parsedBase, _ := url.Parse(base)
			for i := 0; i < b.N; i++ {
				for _, reference := range references {
					parsed, err := url.Parse(reference)
					if err == nil {
						sink = parsedBase.ResolveReference(parsed).String()
					}
				}
			}
			perReference(b, start, len(references))
		})
		var crossed plan
		b.Run(set+"/crossing", func(b *testing.B) {
			start := time.Now()
			for i := 0; i < b.N; i++ {
				for _, reference := range references {
					crossed = nothing(reference, base)
				}
			}
			perReference(b, start, len(references))
		})
		b.Run(set+"/concatenation", func(b *testing.B) {
			start := time.Now()
			for i := 0; i < b.N; i++ {
				for j, reference := range references {
					sink = base[:kept[j]] + reference[skipped[j]:]
				}
			}
			perReference(b, start, len(references))
		})
		b.Run(set+"/Resolve", func(b *testing.B) {
			start := time.Now()
			for i := 0; i < b.N; i++ {
				for _, reference := range references {
					sink, _ = Resolve(reference, base)
				}
			}
			perReference(b, start, len(references))
		})
		prepared := NewBase(base)
		b.Run(set+"/Base.Resolve", func(b *testing.B) {
			start := time.Now()
			for i := 0; i < b.N; i++ {
				for _, reference := range references {
					sink, _ = prepared.Resolve(reference)
				}
			}
			perReference(b, start, len(references))
		})
		var buffer []byte
		b.Run(set+"/appending", func(b *testing.B) {
			start := time.Now()
			for i := 0; i < b.N; i++ {
				for j, reference := range references {
					buffer = append(append(buffer[:0], base[:kept[j]]...), reference[skipped[j]:]...)
				}
			}
			perReference(b, start, len(references))
		})
		b.Run(set+"/Base.AppendResolve", func(b *testing.B) {
			start := time.Now()
			for i := 0; i < b.N; i++ {
				for _, reference := range references {
					buffer, _ = prepared.AppendResolve(buffer[:0], reference)
				}
			}
			perReference(b, start, len(references))
		})
		b.Run(set+"/Base.ResolveAll", func(b *testing.B) {
			start := time.Now()
			for i := 0; i < b.N; i++ {
				answers, _ := prepared.ResolveAll(references)
				sink = answers[0]
			}
			perReference(b, start, len(references))
		})
		b.Run(set+"/ResolveAll", func(b *testing.B) {
			start := time.Now()
			for i := 0; i < b.N; i++ {
				answers, _ := ResolveAll(references, base)
				sink = answers[0]
			}
			perReference(b, start, len(references))
		})
		_ = crossed
	}
}

type page struct {
	base  string
	links []string
}

// pages cuts a crawl from a link set: 4,096 pages, each its own base (the
// set's base with a folder of the page's number before its last segment)
// and the set's next links.
func pages(b *testing.B, set string, links int) []page {
	base, references := linkSet(b, set)
	path := strings.IndexByte(base, '?')
	if path < 0 {
		path = len(base)
	}
	last := strings.LastIndexByte(base[:path], '/')
	crawl := make([]page, 4096)
	for i := range crawl {
		crawl[i].base = base[:last] + "/" + strconv.Itoa(i) + base[last:]
		for j := 0; j < links; j++ {
			crawl[i].links = append(crawl[i].links, references[(i*links+j)%len(references)])
		}
	}
	return crawl
}

func BenchmarkPages(b *testing.B) {
	for _, shape := range []struct {
		set   string
		links int
	}{{"realistic", 7}, {"documentation", 87}} {
		crawl := pages(b, shape.set, shape.links)
		name := "pages-of-" + strconv.Itoa(shape.links) + "/"
		perLink := func(b *testing.B, start time.Time) { perReference(b, start, shape.links) }
		b.Run(name+"Resolve", func(b *testing.B) {
			start := time.Now()
			for i := 0; i < b.N; i++ {
				page := &crawl[i%len(crawl)]
				for _, link := range page.links {
					sink, _ = Resolve(link, page.base)
				}
			}
			perLink(b, start)
		})
		b.Run(name+"NewBase", func(b *testing.B) {
			start := time.Now()
			for i := 0; i < b.N; i++ {
				baseSink = NewBase(crawl[i%len(crawl)].base)
			}
			b.ReportMetric(float64(time.Since(start).Nanoseconds())/float64(b.N), "ns/base")
		})
		b.Run(name+"NewBase+Base.Resolve", func(b *testing.B) {
			start := time.Now()
			for i := 0; i < b.N; i++ {
				page := &crawl[i%len(crawl)]
				base := NewBase(page.base)
				for _, link := range page.links {
					sink, _ = base.Resolve(link)
				}
			}
			perLink(b, start)
		})
		b.Run(name+"NewBase+Base.ResolveAll", func(b *testing.B) {
			start := time.Now()
			for i := 0; i < b.N; i++ {
				page := &crawl[i%len(crawl)]
				answers, _ := NewBase(page.base).ResolveAll(page.links)
				sink = answers[0]
			}
			perLink(b, start)
		})
		b.Run(name+"ResolveAll", func(b *testing.B) {
			start := time.Now()
			for i := 0; i < b.N; i++ {
				page := &crawl[i%len(crawl)]
				answers, _ := ResolveAll(page.links, page.base)
				sink = answers[0]
			}
			perLink(b, start)
		})
	}
}
