// SPDX-License-Identifier: MIT

// The splice against net/url's Parse + ResolveReference on the project's
// link sets (bench/links: a base on the first line, one reference a line).
// Each iteration answers the whole set; ns/ref is the time per reference.
package absoluteurl

import (
	"net/url"
	"os"
	"path/filepath"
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
		b.Run(set+"/Base.AppendResolve", func(b *testing.B) {
			start := time.Now()
			var buffer []byte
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
	}
}
