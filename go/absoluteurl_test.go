// SPDX-License-Identifier: MIT

// The package answers as the C library does: the project's case table and
// the fuzz corpus (against the native tool, ABSOLUTE_URL_NATIVE_TOOL)
// through every entry point, its errors, a Base shared by goroutines, and
// memory that stays bounded over a million calls.
package absoluteurl

import (
	"bytes"
	"encoding/hex"
	"errors"
	"fmt"
	"os"
	"os/exec"
	"path/filepath"
	"reflect"
	"regexp"
	"runtime"
	"strconv"
	"strings"
	"sync"
	"testing"
	"unicode/utf8"
	"unsafe"
)

type row struct {
	reference, base, expected string
	status                    string // Ok, NoScheme, NoHost
}

// The case table as the build writes it from tests/cases.json: a line a
// case, reference, base and answer in hex, the status, the own-scheme flag.
var caseLine = regexp.MustCompile("^((?:[0-9a-f]{2})*)\t((?:[0-9a-f]{2})*)\t((?:[0-9a-f]{2})*)\t(Ok|NoScheme|NoHost)\t[01]$")

func table(t *testing.T) []row {
	data, err := os.ReadFile(os.Getenv("ABSOLUTE_URL_CASES"))
	if err != nil {
		t.Fatalf("ABSOLUTE_URL_CASES names the case table a CMake build writes (BUILD/tests/cases.tsv): %v", err)
	}
	var rows []row
	for _, line := range strings.Split(strings.TrimSuffix(string(data), "\n"), "\n") {
		f := caseLine.FindStringSubmatch(line)
		if f == nil {
			t.Fatalf("not a case: %q", line)
		}
		text := func(h string) string { b, _ := hex.DecodeString(h); return string(b) }
		rows = append(rows, row{text(f[1]), text(f[2]), text(f[3]), f[4]})
	}
	if len(rows) < 50 {
		t.Fatalf("only %d rows in the case table", len(rows))
	}
	return rows
}

// An outcome: an answer, or the sentinel error of a failure.
type outcome struct {
	answer string
	err    error
}

func (o outcome) String() string {
	if o.err != nil {
		return "error " + o.err.Error()
	}
	return strconv.Quote(o.answer)
}

// of makes an outcome of an entry point's answer, checking that an error
// is an *Error that gives the reference back byte for byte.
func of(t *testing.T, form, reference, answer string, err error) outcome {
	t.Helper()
	if err == nil {
		return outcome{answer: answer}
	}
	var failure *Error
	if !errors.As(err, &failure) || failure.Reference != reference {
		t.Errorf("%s(%q): error %v does not name the reference", form, reference, err)
		return outcome{err: err}
	}
	if answer != "" {
		t.Errorf("%s(%q): an answer %q beside the error", form, reference, answer)
	}
	return outcome{err: failure.Err}
}

// outcomes answers one pair through every entry point, by name.
func outcomes(t *testing.T, reference, base string) map[string]outcome {
	t.Helper()
	got := map[string]outcome{}
	answer, err := Resolve(reference, base)
	got["Resolve"] = of(t, "Resolve", reference, answer, err)
	answerBytes, err := ResolveBytes([]byte(reference), []byte(base))
	got["ResolveBytes"] = of(t, "ResolveBytes", reference, string(answerBytes), err)
	for name, prepared := range map[string]*Base{"NewBase": NewBase(base), "NewBaseBytes": NewBaseBytes([]byte(base))} {
		answer, err = prepared.Resolve(reference)
		got[name+".Resolve"] = of(t, "Base.Resolve", reference, answer, err)
		answerBytes, err = prepared.ResolveBytes([]byte(reference))
		got[name+".ResolveBytes"] = of(t, "Base.ResolveBytes", reference, string(answerBytes), err)
	}
	prepared := NewBase(base)
	// Appending keeps what dst holds, and gives it back as it was on an error.
	dst := []byte("kept|")
	appended, err := prepared.AppendResolve(dst, reference)
	if !bytes.HasPrefix(appended, []byte("kept|")) || (err != nil && len(appended) != len(dst)) {
		t.Errorf("AppendResolve(%q) lost or grew dst: %q, %v", reference, appended, err)
	}
	got["AppendResolve"] = of(t, "AppendResolve", reference, strings.TrimPrefix(string(appended), "kept|"), err)
	appended, err = prepared.AppendResolveBytes(dst, []byte(reference))
	if !bytes.HasPrefix(appended, []byte("kept|")) || (err != nil && len(appended) != len(dst)) {
		t.Errorf("AppendResolveBytes(%q) lost or grew dst: %q, %v", reference, appended, err)
	}
	got["AppendResolveBytes"] = of(t, "AppendResolveBytes", reference, strings.TrimPrefix(string(appended), "kept|"), err)
	// In a batch, between two references that the base always serves: the
	// Base's and the one-shot batch's.
	batch := []string{"x://", reference, "x://"}
	for name, batchForm := range map[string]func() ([]string, error){
		"Base.ResolveAll": func() ([]string, error) { return prepared.ResolveAll(batch) },
		"ResolveAll":      func() ([]string, error) { return ResolveAll(batch, base) },
	} {
		answers, err := batchForm()
		if len(answers) != 3 || answers[0] != "x://" || answers[2] != "x://" {
			t.Errorf("%s(%q) answered %q", name, reference, answers)
		}
		var failed *BatchError
		if err != nil && (!errors.As(err, &failed) || !reflect.DeepEqual(failed.Indexes, []int{1})) {
			t.Errorf("%s(%q): %v does not list the middle reference", name, reference, err)
		}
		if err != nil && answers[1] != reference {
			t.Errorf("%s(%q): a failure answered %q, not the reference", name, reference, answers[1])
		}
		if err == nil {
			got[name] = outcome{answer: answers[1]}
		} else {
			got[name] = of(t, name, reference, "", failed.Errors[0])
		}
	}
	// The fallback forms answer a failure with the reference unchanged.
	for name, fallback := range map[string]string{
		"ResolveFallback": ResolveFallback(reference, base), "Base.ResolveFallback": prepared.ResolveFallback(reference),
	} {
		want := got["Resolve"].answer
		if got["Resolve"].err != nil {
			want = reference
		}
		if fallback != want {
			t.Errorf("%s(%q, %q) = %q, want %q", name, reference, base, fallback, want)
		}
	}
	return got
}

func expect(t *testing.T, what string, got map[string]outcome, want outcome) {
	t.Helper()
	for form, o := range got {
		if o != want {
			t.Errorf("%s: %s answered %v, want %v", what, form, o, want)
		}
	}
}

func TestCaseTable(t *testing.T) {
	sentinels := map[string]error{"NoScheme": ErrNoScheme, "NoHost": ErrNoHost}
	for _, r := range table(t) {
		want := outcome{answer: r.expected}
		if r.status != "Ok" {
			want = outcome{err: sentinels[r.status]}
			if want.err == nil {
				t.Fatalf("unknown status %q in the table", r.status)
			}
		}
		expect(t, fmt.Sprintf("(%q, %q)", r.reference, r.base), outcomes(t, r.reference, r.base), want)
	}
}

func TestErrors(t *testing.T) {
	_, err := Resolve("//a", "xx")
	if !errors.Is(err, ErrNoScheme) || errors.Is(err, ErrNoHost) {
		t.Errorf("Resolve(//a, xx): %v is not ErrNoScheme alone", err)
	}
	_, err = NewBase("/xx/yy").Resolve("/a")
	if !errors.Is(err, ErrNoHost) || errors.Is(err, ErrNoScheme) {
		t.Errorf("Base(/xx/yy).Resolve(/a): %v is not ErrNoHost alone", err)
	}

	// Bad input loses nothing: the reference comes back byte for byte, and
	// the message shows every byte of it on one line.
	reference := "/a\x00b\xff\n"
	answer, err := ResolveBytes([]byte(reference), []byte("no host"))
	var failure *Error
	if answer != nil || !errors.As(err, &failure) || failure.Reference != reference {
		t.Fatalf("ResolveBytes: %q, %v", answer, err)
	}
	const message = `absoluteurl: the base has no host to lend to the absolute-path reference "/a\x00b\xff\x0a"`
	if err.Error() != message {
		t.Errorf("message %q, want %q", err.Error(), message)
	}

	// A batch answers every reference, and lists each failure where it stands.
	answers, err := NewBase("xx").ResolveAll([]string{"//a", "b", "/c", "d://e"})
	if want := []string{"//a", "b", "/c", "d://e"}; !reflect.DeepEqual(answers, want) {
		t.Errorf("ResolveAll answered %q, want %q", answers, want)
	}
	var batch *BatchError
	if !errors.As(err, &batch) || !reflect.DeepEqual(batch.Indexes, []int{0, 2}) || len(batch.Errors) != 2 ||
		!errors.Is(batch.Errors[0], ErrNoScheme) || !errors.Is(batch.Errors[1], ErrNoHost) ||
		batch.Errors[1].Reference != "/c" {
		t.Fatalf("ResolveAll: %#v", err)
	}
	if !errors.Is(err, ErrNoScheme) || !errors.Is(err, ErrNoHost) || !errors.As(err, &failure) || failure.Reference != "//a" {
		t.Errorf("a BatchError does not lead to its failures: %v", err)
	}
	const batchMessage = `absoluteurl: 2 of the batch's references could not be resolved; the first, at 0: absoluteurl: the base has no scheme to lend to the network-path reference "//a"`
	if err.Error() != batchMessage {
		t.Errorf("message %q, want %q", err.Error(), batchMessage)
	}
	if answers, err := NewBase("xx").ResolveAll(nil); err != nil || len(answers) != 0 {
		t.Errorf("ResolveAll(nil): %q, %v", answers, err)
	}
}

// The message is the C library's, after the package's name: characters as
// they stand, every other byte escaped, one bounded line of valid UTF-8
// however long the reference, which the error keeps whole.
func TestMessage(t *testing.T) {
	const scheme = "absoluteurl: the base has no scheme to lend to the network-path reference "
	const host = "absoluteurl: the base has no host to lend to the absolute-path reference "
	long := "//" + strings.Repeat("é", 5<<20)
	notUTF8 := "/" + strings.Repeat("\xff", 10<<20)
	cases := []struct{ reference, base, message string }{
		{"//a", "xx", scheme + `"//a"`},
		{"/é", "no host", host + `"/é"`},
		{"//€/😀\u00a0", "", scheme + "\"//€/😀\u00a0\""},
		{"/\"\\\t\x7f\u0085\u2028\xc3", "no host", host + `"/\"\\\x09\x7f\xc2\x85\xe2\x80\xa8\xc3"`},
		// Cut where a character ends, at most 100 bytes shown, then the length.
		{long, "xx", scheme + `"//` + strings.Repeat("é", 49) + `"... (10485762 bytes)`},
		{notUTF8, "no host", host + `"/` + strings.Repeat(`\xff`, 99) + `"... (10485761 bytes)`},
	}
	for _, c := range cases {
		_, err1 := Resolve(c.reference, c.base)
		_, err2 := ResolveBytes([]byte(c.reference), []byte(c.base))
		_, err3 := NewBase(c.base).Resolve(c.reference)
		_, batch := NewBase(c.base).ResolveAll([]string{c.reference})
		for _, err := range []error{err1, err2, err3, batch.(*BatchError).Errors[0]} {
			var failure *Error
			if !errors.As(err, &failure) || failure.Reference != c.reference {
				t.Fatalf("%.40q: %.200v does not keep the reference whole", c.reference, err)
			}
			if got := err.Error(); got != c.message || len(got) > 1024 || !utf8.ValidString(got) {
				t.Errorf("%.40q: message %.1000q, want %q", c.reference, got, c.message)
			}
		}
	}
}

// A mismatched library is an internal error, never a panic nor a slice out
// of range.
func TestServes(t *testing.T) {
	for reference, serves := range map[string]bool{
		"": false, "#top": false, "?page=2": false, "mailto:x@example.com": false, "tel:1": false,
		"h2://x/y": false, "HTTP://X": false,
		"img/a.png": true, "/about": true, "//cdn.example.net/x.js": true, "1a:b": true, ":a": true,
		"é:x": true, "a_b:c": true,
	} {
		if got := Serves(reference); got != serves {
			t.Errorf("Serves(%q) = %v, want %v", reference, got, serves)
		}
	}
}

func TestUnknownAnswersAreInternalErrors(t *testing.T) {
	for _, p := range []plan{{status: 1 << 20}, {status: -1}, {status: statusOK, kept: 4}, {status: statusOK, skipped: 2}} {
		if _, _, ok := p.parts(3, 1); ok {
			t.Errorf("%+v gave parts", p)
		}
		err := p.err("ref")
		if !errors.Is(err, ErrInternal) || errors.Is(err, ErrNoScheme) || errors.Is(err, ErrNoHost) || err.Reference != "ref" {
			t.Errorf("%+v: %v", p, err)
		}
	}
	if kept, skipped, ok := (plan{status: statusOK, kept: 3, skipped: 1}).parts(3, 1); !ok || kept != 3 || skipped != 1 {
		t.Errorf("a plan at the inputs' ends did not settle")
	}
}

func TestBase(t *testing.T) {
	// Its own copy: the slice it was made from may change.
	text := []byte("http://h/d/f")
	base := NewBaseBytes(text)
	copy(text, "xxxxxxxxxxxx")
	if got, err := base.Resolve("a"); err != nil || got != "http://h/d/a" || base.Text() != "http://h/d/f" {
		t.Errorf("after the slice changed: %q, %v, text %q", got, err, base.Text())
	}
	// A base cut from a page keeps none of the page: NewBase copies the
	// string too (here one that shares the page's bytes, to tell).
	page := []byte("http://h/d/f and the rest of the page")
	shared := *(*string)(unsafe.Pointer(&page))
	cut := NewBase(shared[:len("http://h/d/f")])
	copy(page, "xxxxxxxxxxxx")
	if got, err := cut.Resolve("a"); err != nil || got != "http://h/d/a" || cut.Text() != "http://h/d/f" {
		t.Errorf("after the page changed: %q, %v, text %q", got, err, cut.Text())
	}
	// The zero Base, and a nil one, are the empty base.
	for _, b := range []*Base{{}, nil} {
		for _, reference := range []string{"a", "/a", "//a", "x://a"} {
			got, err := b.Resolve(reference)
			want, wantErr := NewBase("").Resolve(reference)
			if got != want || !errors.Is(err, errors.Unwrap(wantErr)) || (err == nil) != (wantErr == nil) {
				t.Errorf("%#v.Resolve(%q) = %q, %v; want %q, %v", b, reference, got, err, want, wantErr)
			}
		}
	}
	// Long texts are spliced whole.
	long := strings.Repeat("seg/", 1<<18)
	if got, _ := NewBase("http://h/d/f").Resolve(long); got != "http://h/d/"+long {
		t.Errorf("a long reference: %d bytes", len(got))
	}
	if got, _ := Resolve("a", "http://h/"+long+"f?q/"); got != "http://h/"+long+"a" {
		t.Errorf("a long base: %d bytes", len(got))
	}
	// Capacity is reused.
	buffer := make([]byte, 0, 64)
	buffer, _ = base.AppendResolve(buffer, "a")
	again, _ := base.AppendResolve(buffer[:0], "b")
	if &again[0] != &buffer[0] || string(again) != "http://h/d/b" {
		t.Errorf("AppendResolve did not reuse the buffer: %q", again)
	}
}

// An empty answer is an empty slice, never nil, from both bytes forms (nil
// is an error's); a batch of empty references is answered too.
func TestEmptyAnswers(t *testing.T) {
	one, err1 := ResolveBytes(nil, []byte("xx"))
	prepared, err2 := NewBase("xx").ResolveBytes(nil)
	zero, err3 := (&Base{}).ResolveBytes([]byte{})
	for i, answer := range [][]byte{one, prepared, zero} {
		if answer == nil || len(answer) != 0 || err1 != nil || err2 != nil || err3 != nil {
			t.Errorf("answer %d: %#v, errors %v %v %v", i, answer, err1, err2, err3)
		}
	}
	if failed, err := NewBase("xx").ResolveBytes([]byte("//a")); failed != nil || err == nil {
		t.Errorf("a failure answered %#v, %v", failed, err)
	}
	for base, want := range map[string][]string{"http://h/d/f": {"http://h/d/", "http://h/d/"}, "xx": {"", ""}} {
		if answers, err := NewBase(base).ResolveAll([]string{"", ""}); err != nil || !reflect.DeepEqual(answers, want) {
			t.Errorf("Base.ResolveAll of empty references against %q: %q, %v", base, answers, err)
		}
		if answers, err := ResolveAll([]string{"", ""}, base); err != nil || !reflect.DeepEqual(answers, want) {
			t.Errorf("ResolveAll of empty references against %q: %q, %v", base, answers, err)
		}
	}
	if answers, err := ResolveAll(nil, "xx"); err != nil || answers == nil || len(answers) != 0 {
		t.Errorf("ResolveAll(nil): %#v, %v", answers, err)
	}
}

// Batches in turn, larger and smaller, each on the scratch the one before
// left: every answer is Resolve's (a failure's the reference itself), and a
// batch larger than the scratch kept between batches leaves none behind.
func TestBatchesInTurn(t *testing.T) {
	const base = "http://h/d/f?q"
	huge := "/" + strings.Repeat("p", scratchKept)
	many := make([]string, 300)
	for i := range many {
		many[i] = [...]string{"a", "/b", "//c", "d://e", "::f", "", "?g", "#h"}[i%8] + strconv.Itoa(i)
	}
	for _, batch := range [][]string{many, {"x"}, {}, {"//y", "z", ":"}, {huge, "w"}, many[:2], many[7:9]} {
		for name, answers := range map[string][]string{
			"Base.ResolveAll": func() []string { answers, _ := NewBase(base).ResolveAll(batch); return answers }(),
			"ResolveAll":      func() []string { answers, _ := ResolveAll(batch, base); return answers }(),
		} {
			if len(answers) != len(batch) {
				t.Fatalf("%s of %d references: %d answers", name, len(batch), len(answers))
			}
			for i, reference := range batch {
				if want := ResolveFallback(reference, base); answers[i] != want {
					t.Errorf("%s, %d of %d: %.40q, want %.40q", name, i, len(batch), answers[i], want)
				}
			}
		}
	}
	_, _ = ResolveAll([]string{huge}, base)
	work := scratches.Get().(*scratch)
	if size := cap(work.numbers)*int(unsafe.Sizeof(work.numbers[0])) + cap(work.joined); size > scratchKept {
		t.Errorf("a batch of %d bytes left %d bytes of scratch", len(huge), size)
	}
}

// What each form allocates, a guard on the objects around the crossing: a
// string an answer, nothing to append into room, the answers and the block
// they are cut from for a batch (its scratch kept from the batch before),
// and a Base and its copy of the text.
var baseSink *Base

func TestAllocations(t *testing.T) {
	const text = "http://h/d/f"
	base := NewBase(text)
	links := []string{"a", "/b", "//c", "d://e", "::f"}
	reference, baseBytes, buffer := []byte("a"), []byte(text), make([]byte, 0, 64)
	var answer []byte
	for _, c := range []struct {
		name  string
		most  float64
		batch bool
		form  func()
	}{
		{"Resolve", 1, false, func() { sink, _ = Resolve("a", text) }},
		{"ResolveBytes", 1, false, func() { answer, _ = ResolveBytes(reference, baseBytes) }},
		{"Base.Resolve", 1, false, func() { sink, _ = base.Resolve("a") }},
		{"Base.ResolveBytes", 1, false, func() { answer, _ = base.ResolveBytes(reference) }},
		{"Base.AppendResolve", 0, false, func() { buffer, _ = base.AppendResolve(buffer[:0], "a") }},
		{"Base.AppendResolveBytes", 0, false, func() { buffer, _ = base.AppendResolveBytes(buffer[:0], reference) }},
		{"Base.ResolveAll", 2, true, func() { answers, _ := base.ResolveAll(links); sink = answers[0] }},
		{"ResolveAll", 2, true, func() { answers, _ := ResolveAll(links, text); sink = answers[0] }},
		{"NewBase", 2, false, func() { baseSink = NewBase(text) }},
	} {
		if c.batch && raceEnabled {
			continue
		}
		if got := testing.AllocsPerRun(100, c.form); got > c.most {
			t.Errorf("%s: %v allocations, at most %v", c.name, got, c.most)
		}
	}
	if string(answer) != "http://h/d/a" {
		t.Errorf("the bytes forms answered %q", answer)
	}
}

// One Base and the one-shot form from many goroutines at once; run under -race.
func TestConcurrentUse(t *testing.T) {
	rows := table(t)
	bases := map[string]*Base{}
	for _, r := range rows {
		if bases[r.base] == nil {
			bases[r.base] = NewBase(r.base)
		}
	}
	var wg sync.WaitGroup
	errs := make(chan string, 16)
	for g := 0; g < 16; g++ {
		wg.Add(1)
		go func(g int) {
			defer wg.Done()
			var buffer []byte
			for round := 0; round < 50; round++ {
				for i, r := range rows {
					var got string
					var err error
					switch (g + i + round) % 3 {
					case 0:
						got, err = bases[r.base].Resolve(r.reference)
					case 1:
						buffer, err = bases[r.base].AppendResolve(buffer[:0], r.reference)
						got = string(buffer)
					default:
						got, err = Resolve(r.reference, r.base)
					}
					if (err == nil) != (r.status == "Ok") || (err == nil && got != r.expected) {
						errs <- fmt.Sprintf("goroutine %d: (%q, %q) = %q, %v", g, r.reference, r.base, got, err)
						return
					}
				}
			}
		}(g)
	}
	wg.Wait()
	close(errs)
	for e := range errs {
		t.Error(e)
	}
}

// The native tool's answer for one pair: its record, or which lack it named.
func native(t *testing.T, tool, reference, base string) outcome {
	t.Helper()
	command := exec.Command(tool, "-0", "--", base)
	command.Stdin = strings.NewReader(reference + "\x00")
	var stdout, stderr bytes.Buffer
	command.Stdout, command.Stderr = &stdout, &stderr
	err := command.Run()
	var exit *exec.ExitError
	switch {
	case err == nil && bytes.HasSuffix(stdout.Bytes(), []byte{0}):
		return outcome{answer: strings.TrimSuffix(stdout.String(), "\x00")}
	case errors.As(err, &exit) && exit.ExitCode() == 1 && strings.Contains(stderr.String(), "no scheme"):
		return outcome{err: ErrNoScheme}
	case errors.As(err, &exit) && exit.ExitCode() == 1 && strings.Contains(stderr.String(), "no host"):
		return outcome{err: ErrNoHost}
	}
	t.Fatalf("%s on %q, %q: %v, %q", tool, reference, base, err, stderr.String())
	return outcome{}
}

func TestFuzzCorpusAgainstNativeTool(t *testing.T) {
	tool := os.Getenv("ABSOLUTE_URL_NATIVE_TOOL")
	if tool == "" {
		if os.Getenv("CI") != "" || os.Getenv("ABSOLUTE_URL_NO_SKIPS") != "" {
			t.Fatal("ABSOLUTE_URL_NATIVE_TOOL is not set: it names the native absolute-url for the corpus")
		}
		t.Skip("ABSOLUTE_URL_NATIVE_TOOL is not set")
	}
	corpus := filepath.Join("..", "fuzz", "corpus")
	entries, err := os.ReadDir(corpus)
	if err != nil {
		t.Fatal(err)
	}
	compared := 0
	for _, entry := range entries {
		input, err := os.ReadFile(filepath.Join(corpus, entry.Name()))
		if err != nil {
			t.Fatal(err)
		}
		// A reference, a NUL, then a base up to the next NUL (an argument
		// of the tool ends there).
		reference, rest, _ := bytes.Cut(input, []byte{0})
		base, _, _ := bytes.Cut(rest, []byte{0})
		want := native(t, tool, string(reference), string(base))
		expect(t, entry.Name(), outcomes(t, string(reference), string(base)), want)
		compared++
	}
	if compared < 100 {
		t.Fatalf("only %d corpus inputs compared", compared)
	}
}

// residentBytes is the process's resident set, which C's heap is part of.
func residentBytes(t *testing.T) int64 {
	data, err := os.ReadFile("/proc/self/statm")
	if err != nil {
		t.Fatalf("the resident set is read from /proc/self/statm: %v", err)
	}
	fields := strings.Fields(string(data))
	pages, err := strconv.ParseInt(fields[1], 10, 64)
	if err != nil {
		t.Fatal(err)
	}
	return pages * int64(os.Getpagesize())
}

// A million calls keep no memory: the Go heap after a collection, and the
// process's resident set (the package holds no C memory, so C's heap must
// not grow either), end where they began, give or take a little.
func TestMemoryStaysBounded(t *testing.T) {
	base := NewBase("http://example.com/dir/sub/page.html?x=1")
	references := []string{"img/a.png", "/abs/path", "//cdn.example.net/lib.js", "https://other.org/x", "::a"}
	var buffer []byte
	round := func(n int) {
		for i := 0; i < n; i++ {
			reference := references[i%len(references)]
			switch i % 5 {
			case 0:
				_, _ = base.Resolve(reference)
			case 1:
				buffer, _ = base.AppendResolve(buffer[:0], reference)
			case 2:
				_, _ = Resolve(reference, "http://h/d/f")
			case 3:
				_, _ = ResolveBytes([]byte(reference), []byte("xx")) // failures too
			default:
				_, _ = NewBase("/no/host").ResolveAll(references)
			}
		}
	}
	heap := func() uint64 {
		var stats runtime.MemStats
		runtime.GC()
		runtime.ReadMemStats(&stats)
		return stats.HeapAlloc
	}
	round(100000) // warm up: the buffer and the runtime's own caches
	heapBefore, residentBefore := heap(), residentBytes(t)
	round(1000000)
	heapAfter, residentAfter := heap(), residentBytes(t)
	if heapAfter > heapBefore+256<<10 {
		t.Errorf("the Go heap grew from %d to %d bytes over a million calls", heapBefore, heapAfter)
	}
	if residentAfter > residentBefore+8<<20 {
		t.Errorf("the resident set grew from %d to %d bytes over a million calls", residentBefore, residentAfter)
	}
}
