// SPDX-License-Identifier: MIT

// Package absoluteurl makes a reference found in a document usable on its own
// by putting in front of it the part of the document's base URL that it
// leaves out: the scheme, the scheme and host, or the directory. It splices
// text and nothing more: no removal of "." and ".." segments, no percent
// handling, no case folding, no fragment handling, no validation.
//
// What is kept of the base, by the kind of reference:
//
//	"scheme://..." (letters alone before the first "://")  nothing: the reference itself
//	"//host/..."                                           the scheme and its ':'
//	"/path"                                                the scheme and host
//	anything else                                          the directory: up to the
//	                                                       last '/' before the first '?'
//
// Colons at the start of a reference are dropped from the join.
//
// The splice is the C library absolute_url's, reached through cgo: compiled
// from the module's own sources by default, or the installed library, found
// with pkg-config (package absolute_url), under the build tag
// absolute_url_system. Texts are bytes: a NUL byte or text
// that is not UTF-8 is spliced as it stands, and the answer is valid UTF-8
// whenever both inputs are.
package absoluteurl

/*
#include <stddef.h>
#include "absolute_url.h"

// One answer's parts, returned by value so that no Go pointer has to be
// handed over for them (and nothing escapes to the heap for a call).
typedef struct absoluteURLGoPlan {
	size_t kept;
	size_t skipped;
	int status;
} absoluteURLGoPlan;

static absoluteURLGoPlan absoluteURLGoPlanOnce(const char *reference, size_t referenceLength,
                                               const char *base, size_t baseLength) {
	absoluteURLGoPlan plan;
	plan.status = (int)absoluteURLPlan(reference, referenceLength, base, baseLength, &plan.kept,
	                                   &plan.skipped);
	return plan;
}

// What a base lends is lengths alone, so a Base keeps it in Go memory beside
// its own copy of the text, and hands it over by value.
static absoluteURLLends absoluteURLGoLends(const char *base, size_t baseLength) {
	absoluteURLLends lends;
	absoluteURLPrepareLends(&lends, base, baseLength);
	return lends;
}

static absoluteURLGoPlan absoluteURLGoPlanLent(absoluteURLLends lends, const char *reference,
                                               size_t referenceLength) {
	absoluteURLGoPlan plan;
	plan.status = (int)absoluteURLPlanLent(&lends, reference, referenceLength, &plan.kept,
	                                       &plan.skipped);
	return plan;
}

// A batch: the references laid end to end in one buffer (none for a batch of
// empty references), their lengths in `lengths`, planned by the library's
// batch plan into `plans`, three numbers a reference; against what a Base
// lends, or, when `lends` is NULL, against what `base` lends, found in the
// same crossing.
static void absoluteURLGoPlanMany(const absoluteURLLends *lends, const char *base, size_t baseLength,
                                  const char *references, const size_t *lengths, size_t count,
                                  size_t *plans) {
	absoluteURLLends found;
	if (lends == NULL) {
		absoluteURLPrepareLends(&found, base, baseLength);
		lends = &found;
	}
	absoluteURLPlanLentMany(lends, references, lengths, count, plans);
}

// The crossing alone, with a plan's arguments and answer: what the benchmark
// weighs a call against.
static absoluteURLGoPlan absoluteURLGoNothing(const char *reference, size_t referenceLength,
                                              const char *base, size_t baseLength) {
	absoluteURLGoPlan plan = {0, 0, 0};
	(void)reference, (void)referenceLength, (void)base, (void)baseLength;
	return plan;
}

// The library's message for a reference, in a buffer returned by value, so
// that no Go pointer has to be handed over for it.
typedef struct absoluteURLGoMessage {
	char text[ABSOLUTE_URL_MESSAGE_SIZE];
	size_t length;
} absoluteURLGoMessage;

static absoluteURLGoMessage absoluteURLGoMessageFor(int status, const char *reference,
                                                    size_t referenceLength) {
	absoluteURLGoMessage message;
	message.length = absoluteURLMessage(message.text, sizeof message.text, (absoluteURLStatus)status,
	                                    reference, referenceLength, referenceLength);
	return message;
}
*/
import "C"

import (
	"errors"
	"fmt"
	"strings"
	"sync"
	"unsafe"
)

// The errors of a base that cannot serve a reference. They come wrapped in
// an *Error that names the reference; test for them with errors.Is.
var (
	// ErrNoScheme: a network-path reference ("//host/...") against a base
	// that has no scheme to lend.
	ErrNoScheme = errors.New(C.GoString(C.absoluteURLStatusText(C.ABSOLUTE_URL_NO_SCHEME)))
	// ErrNoHost: an absolute-path reference ("/path") against a base that
	// has no host to lend.
	ErrNoHost = errors.New(C.GoString(C.absoluteURLStatusText(C.ABSOLUTE_URL_NO_HOST)))
	// ErrInternal: the C library answered in a way this package does not
	// know (a status it was built without, or parts outside the inputs).
	// It means a mismatch between the package and the library it was
	// linked with, never a property of the inputs.
	ErrInternal = errors.New("the C library's answer is not one this package knows")
)

// An Error is a reference that the base could not serve. Err is ErrNoScheme
// or ErrNoHost (or, for a mismatched library, wraps ErrInternal); Reference
// is the reference as it was given, byte for byte, however long.
type Error struct {
	Reference string
	Err       error
}

// Error is the C library's message, the one every face of it gives, after
// the package's name: what the base lacks and the reference, of which it
// shows at most the first 100 bytes (cut where a character ends, then the
// whole length), on one line of valid UTF-8: characters as they stand, '"'
// and '\' after a backslash, and each other byte (controls, bytes that are
// not UTF-8) as \xHH.
//
//	absoluteurl: the base has no scheme to lend to the network-path reference "//a"
//
// For ErrInternal it is Err's text alone.
func (e *Error) Error() string {
	status := statusNoHost
	switch {
	case errors.Is(e.Err, ErrNoScheme):
		status = statusNoScheme
	case !errors.Is(e.Err, ErrNoHost):
		return "absoluteurl: " + e.Err.Error()
	}
	message := C.absoluteURLGoMessageFor(C.int(status), data(e.Reference), C.size_t(len(e.Reference)))
	return "absoluteurl: " + C.GoStringN(&message.text[0], C.int(message.length))
}

// Unwrap returns Err, for errors.Is and errors.As.
func (e *Error) Unwrap() error { return e.Err }

// A BatchError lists the references of a batch given to Base.ResolveAll that
// the base could not serve, in the order of the batch.
type BatchError struct {
	// Indexes holds the positions of those references in the batch.
	Indexes []int
	// Errors holds the error of each, Errors[i] for Indexes[i].
	Errors []*Error
}

// Error counts the failures and names the first.
func (e *BatchError) Error() string {
	if len(e.Errors) == 0 || len(e.Indexes) == 0 {
		return "absoluteurl: no failed references"
	}
	return fmt.Sprintf("absoluteurl: %d of the batch's references could not be resolved; the first, at %d: %s",
		len(e.Errors), e.Indexes[0], e.Errors[0].Error())
}

// Unwrap returns the first failure, so that errors.As finds an *Error.
func (e *BatchError) Unwrap() error {
	if len(e.Errors) == 0 {
		return nil
	}
	return e.Errors[0]
}

// Is reports whether any of the failures is target, so that
// errors.Is(err, ErrNoHost) holds when any reference of the batch failed so.
func (e *BatchError) Is(target error) bool {
	for _, failure := range e.Errors {
		if errors.Is(failure, target) {
			return true
		}
	}
	return false
}

// A plan as the C library answered it: the first kept bytes of the base,
// then the reference from its byte skipped on; or a status other than OK.
type plan struct {
	kept, skipped uint64
	status        int
}

// The statuses this package knows, by the library's names.
const (
	statusOK       = int(C.ABSOLUTE_URL_OK)
	statusNoScheme = int(C.ABSOLUTE_URL_NO_SCHEME)
	statusNoHost   = int(C.ABSOLUTE_URL_NO_HOST)
)

func goPlan(p C.absoluteURLGoPlan) plan {
	return plan{kept: uint64(p.kept), skipped: uint64(p.skipped), status: int(p.status)}
}

// parts checks a plan against its inputs: an answer's parts, or false. Parts
// outside the inputs would mean a mismatched library; they are an internal
// error rather than a slice out of range.
func (p plan) parts(baseLength, referenceLength int) (kept, skipped int, ok bool) {
	if p.status != statusOK || p.kept > uint64(baseLength) || p.skipped > uint64(referenceLength) {
		return 0, 0, false
	}
	return int(p.kept), int(p.skipped), true
}

// err is the error of a plan whose parts were refused. A status unknown to this
// package is an internal error, never a panic.
func (p plan) err(reference string) *Error {
	switch p.status {
	case statusOK:
		return &Error{Reference: reference, Err: fmt.Errorf("%w: parts %d and %d outside the inputs",
			ErrInternal, p.kept, p.skipped)}
	case statusNoScheme:
		return &Error{Reference: reference, Err: ErrNoScheme}
	case statusNoHost:
		return &Error{Reference: reference, Err: ErrNoHost}
	default:
		return &Error{Reference: reference, Err: fmt.Errorf("%w: status %d (%s)", ErrInternal, p.status,
			C.GoString(C.absoluteURLStatusText(C.absoluteURLStatus(p.status))))}
	}
}

// A text is a string or a byte slice: lent to C and spliced alike.
type text interface{ ~string | ~[]byte }

// data is the address of a text's bytes (a string's header and a slice's
// both lead with it), lent to C for one call, which only reads it and keeps
// nothing.
func data[T text](t T) *C.char {
	return (*C.char)(*(*unsafe.Pointer)(unsafe.Pointer(&t)))
}

// once is the one-shot plan of reference against base.
func once[T text](reference, base T) plan {
	return goPlan(C.absoluteURLGoPlanOnce(data(reference), C.size_t(len(reference)), data(base), C.size_t(len(base))))
}

// lent is the plan of reference against what b lends.
func lent[T text](b *Base, reference T) plan {
	return goPlan(C.absoluteURLGoPlanLent(b.lends, data(reference), C.size_t(len(reference))))
}

// The answer has two shapes, by the type the caller takes it in: a new string
// (one allocation, the reference itself when it is its own answer), and
// bytes appended to dst (the bytes forms append to a slice of their own).

func answer(base string, kept int, reference string, skipped int) string {
	return base[:kept] + reference[skipped:]
}

func appendAnswer[B, R text](dst []byte, base B, kept int, reference R, skipped int) []byte {
	return append(append(dst, base[:kept]...), reference[skipped:]...)
}

// newAnswer is the bytes forms' answer: a slice of its own, never nil.
func newAnswer[B, R text](base B, kept int, reference R, skipped int) []byte {
	return appendAnswer(make([]byte, 0, kept+len(reference)-skipped), base, kept, reference, skipped)
}

// Resolve resolves reference against base. The answer is the kept prefix of
// base followed by reference less the colons at its start, or reference
// itself when it is scheme-qualified. When base cannot lend what reference
// needs, the error is an *Error wrapping ErrNoScheme or ErrNoHost.
func Resolve(reference, base string) (string, error) {
	p := once(reference, base)
	kept, skipped, ok := p.parts(len(base), len(reference))
	if !ok {
		return "", p.err(reference)
	}
	return answer(base, kept, reference, skipped), nil
}

// ResolveBytes is Resolve for texts held as bytes. The answer is a new
// slice, never one of the inputs, empty but not nil for an empty answer (nil
// on an error); NUL bytes are spliced as any other.
func ResolveBytes(reference, base []byte) ([]byte, error) {
	p := once(reference, base)
	kept, skipped, ok := p.parts(len(base), len(reference))
	if !ok {
		return nil, p.err(string(reference))
	}
	return newAnswer(base, kept, reference, skipped), nil
}

// Serves reports whether the splice serves reference as a browser follows it
// from the page whose address is the base: true for a relative path, an
// absolute path or a network path; false for the empty reference, one that
// starts with '#' or '?' (the page itself) and one that names a scheme of its
// own as URLs define one ("mailto:x", "tel:1", "h2://x"), which a caller
// leaves as it stands. It strips nothing: ASCII blanks, which browsers strip
// around a link, are the caller's to strip first.
func Serves(reference string) bool {
	return C.absoluteURLServes(data(reference), C.size_t(len(reference))) != 0
}

// ResolveFallback is Resolve, except that a reference the base cannot serve
// is answered unchanged, as the C library's absoluteURL answers it (without
// its diagnostic).
func ResolveFallback(reference, base string) string {
	answer, err := Resolve(reference, base)
	if err != nil {
		return reference
	}
	return answer
}

// A Base is a base URL prepared once for many references: what it lends to
// each kind of reference is found when it is made. It keeps its own copy of
// the text, never changes, and may be used from many goroutines at once. The
// zero Base is the empty base.
type Base struct {
	text  string
	lends C.absoluteURLLends // lengths alone: no pointer into the text
	ready bool
}

// NewBase prepares base for resolving references against it.
func NewBase(base string) *Base {
	// A copy of its own, so that a small base cut from a large page does
	// not keep the page alive.
	return newBase(strings.Clone(base))
}

// NewBaseBytes prepares a base held as bytes; the Base keeps a copy, so the
// slice may be changed afterwards.
func NewBaseBytes(base []byte) *Base {
	return newBase(string(base))
}

func newBase(text string) *Base {
	return &Base{text: text, lends: C.absoluteURLGoLends(data(text), C.size_t(len(text))), ready: true}
}

var emptyBase = NewBase("")

// base is b, or the empty base's for the zero Base.
func (b *Base) base() *Base {
	if b == nil || !b.ready {
		return emptyBase
	}
	return b
}

// Text returns the base's text.
func (b *Base) Text() string { return b.base().text }

// Resolve resolves reference against the base, as the package's Resolve.
func (b *Base) Resolve(reference string) (string, error) {
	b = b.base()
	p := lent(b, reference)
	kept, skipped, ok := p.parts(len(b.text), len(reference))
	if !ok {
		return "", p.err(reference)
	}
	return answer(b.text, kept, reference, skipped), nil
}

// ResolveBytes resolves a reference held as bytes, as the package's
// ResolveBytes: the answer is a new slice, empty but not nil for an empty
// answer, and nil on an error.
func (b *Base) ResolveBytes(reference []byte) ([]byte, error) {
	b = b.base()
	p := lent(b, reference)
	kept, skipped, ok := p.parts(len(b.text), len(reference))
	if !ok {
		return nil, p.err(string(reference))
	}
	return newAnswer(b.text, kept, reference, skipped), nil
}

// ResolveFallback is Resolve, except that a reference the base cannot serve
// is answered unchanged.
func (b *Base) ResolveFallback(reference string) string {
	answer, err := b.Resolve(reference)
	if err != nil {
		return reference
	}
	return answer
}

// AppendResolve appends the answer for reference to dst and returns the
// extended slice, reusing dst's capacity. On an error dst is returned as it
// was given.
func (b *Base) AppendResolve(dst []byte, reference string) ([]byte, error) {
	b = b.base()
	p := lent(b, reference)
	kept, skipped, ok := p.parts(len(b.text), len(reference))
	if !ok {
		return dst, p.err(reference)
	}
	return appendAnswer(dst, b.text, kept, reference, skipped), nil
}

// AppendResolveBytes is AppendResolve for a reference held as bytes.
func (b *Base) AppendResolveBytes(dst, reference []byte) ([]byte, error) {
	b = b.base()
	p := lent(b, reference)
	kept, skipped, ok := p.parts(len(b.text), len(reference))
	if !ok {
		return dst, p.err(string(reference))
	}
	return appendAnswer(dst, b.text, kept, reference, skipped), nil
}

// ResolveAll resolves every reference against the base with one call into
// the C library for the whole batch, and returns the answers in order.
//
// The answers are always complete: a reference that the base cannot serve
// is answered unchanged (as ResolveFallback answers it), and the error is
// then a *BatchError that lists every such reference and its position.
//
// The answers are cut from one string made for the batch, so that keeping
// any of them keeps that string (the batch's answers) alive.
func (b *Base) ResolveAll(references []string) ([]string, error) {
	b = b.base()
	return resolveAll(&b.lends, b.text, references)
}

// ResolveAll resolves every reference against base, as Base.ResolveAll
// does, with one call into the C library that finds what base lends and
// plans the whole batch: for a batch whose base serves it alone, such as
// the links of one page, it answers them faster than a Base made for them.
func ResolveAll(references []string, base string) ([]string, error) {
	return resolveAll(nil, base, references)
}

// A batch's scratch: what goes over to C (the references laid end to end,
// their lengths) and what comes back (the plans), kept from one batch to the
// next so that a batch allocates no more than its answers.
type scratch struct {
	numbers []C.size_t
	joined  []byte
}

var scratches = sync.Pool{New: func() any { return new(scratch) }}

// The most scratch a batch keeps for the next, in bytes: a larger batch's
// goes to the collector with it.
const scratchKept = 64 << 10

// resolveAll answers a batch against base: against what lends holds, or,
// when lends is nil, against what the C library finds base lends.
func resolveAll(lends *C.absoluteURLLends, base string, references []string) ([]string, error) {
	count := len(references)
	answers := make([]string, count)
	if count == 0 {
		return answers, nil
	}
	// C may read Go memory during a call but no Go pointers inside it: the
	// references go over laid end to end, their lengths beside them, and
	// the library's batch plan answers three numbers a reference after
	// those: its status, kept and skipped.
	work := scratches.Get().(*scratch)
	if cap(work.numbers) < 4*count {
		work.numbers = make([]C.size_t, 4*count)
	}
	numbers := work.numbers[:4*count]
	lengths, plans := numbers[:count:count], numbers[count:]
	joined := work.joined[:0]
	for i, reference := range references {
		joined = append(joined, reference...)
		lengths[i] = C.size_t(len(reference))
	}
	C.absoluteURLGoPlanMany(lends, data(base), C.size_t(len(base)), data(joined), &lengths[0],
		C.size_t(count), &plans[0])
	// Each plan settled, its parts kept in its place (a failure's as 0 and
	// 0, the reference its own answer), and the size of what is copied.
	var failed *BatchError
	size := 0
	for i, reference := range references {
		p := plan{status: int(plans[3*i]), kept: uint64(plans[3*i+1]), skipped: uint64(plans[3*i+2])}
		kept, skipped, ok := p.parts(len(base), len(reference))
		if !ok {
			if failed == nil {
				failed = &BatchError{}
			}
			failed.Indexes = append(failed.Indexes, i)
			failed.Errors = append(failed.Errors, p.err(reference))
		}
		plans[3*i+1], plans[3*i+2] = C.size_t(kept), C.size_t(skipped)
		if kept != 0 || skipped != 0 {
			size += kept + len(reference) - skipped
		}
	}
	// The answers are cut from one block, one allocation for the batch,
	// read as a string that nothing sees before the block is full; a
	// reference that is its own answer is shared, not copied.
	block := make([]byte, 0, size)
	full := block[:size]
	all := *(*string)(unsafe.Pointer(&full))
	for i, reference := range references {
		kept, skipped := int(plans[3*i+1]), int(plans[3*i+2])
		if kept == 0 && skipped == 0 {
			answers[i] = reference
			continue
		}
		at := len(block)
		block = appendAnswer(block, base, kept, reference, skipped)
		answers[i] = all[at:len(block)]
	}
	if cap(work.numbers)*int(unsafe.Sizeof(C.size_t(0)))+cap(joined) <= scratchKept {
		work.joined = joined
		scratches.Put(work)
	}
	if failed != nil {
		return answers, failed
	}
	return answers, nil
}

// nothing crosses into C and back with a one-shot plan's arguments and
// answer, and does nothing there: the crossing's own cost, which the
// benchmark weighs the calls against.
func nothing(reference, base string) plan {
	return goPlan(C.absoluteURLGoNothing(data(reference), C.size_t(len(reference)), data(base), C.size_t(len(base))))
}
