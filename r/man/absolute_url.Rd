\name{absolute_url}
\alias{absolute_url}
\alias{absolute_url_error}
\alias{absolute_url_no_scheme}
\alias{absolute_url_no_host}
\title{Make references absolute by splicing them onto a base URL}
\description{
Makes each reference usable on its own by putting in front of it the part
of its base that it leaves out: nothing for a scheme-qualified reference
(\samp{scheme://...}, letters alone before the first \samp{://}), the scheme
and its colon for a network-path reference (\samp{//host/...}), the scheme
and host for an absolute-path reference (\samp{/path}), and the directory
of the base (up to the last \samp{/} before its first \samp{?}) for any
other reference. Colons at the start of a reference are dropped. The text
is spliced, never parsed or normalised: dot segments, percent escapes, case
and fragments are copied as they stand.
}
\usage{
absolute_url(reference, base, fallback = FALSE)
}
\arguments{
\item{reference}{the references: a character vector, a raw vector (one
reference of bytes) or a list of raw vectors (\code{NULL} elements are
missing).}
\item{base}{their bases, in any of the same forms: usually one base for all
the references.}
\item{fallback}{\code{TRUE} or \code{FALSE}: what a reference that its base
cannot serve gets, the reference itself (\code{TRUE}) or an error
(\code{FALSE}).}
}
\details{
\code{reference} and \code{base} are recycled to the longer length, which
must be a multiple of the shorter (a length of zero gives a length of zero);
a raw vector counts as one element. The answer has the names of
\code{reference}, recycled with it.

Character elements are taken in UTF-8, as \code{\link{enc2utf8}} gives them
(a string marked \code{"bytes"} as its bytes), and answers are marked
\code{"UTF-8"} (ASCII ones unmarked, as R leaves them). An answer whose
reference or base is not well-formed UTF-8 is marked \code{"bytes"}, so
that no byte is lost or changed; texts of arbitrary bytes, \code{NUL}
included, are given and answered as raw vectors.

A base cannot serve a network-path reference when it has no scheme, nor an
absolute-path reference when it has no host. Without \code{fallback}, the
first such reference stops the call with an error of class
\code{absolute_url_no_scheme} or \code{absolute_url_no_host}, both also of
class \code{absolute_url_error}, whose message names the element and shows
at most the first 100 bytes of the reference, escaped to one line of UTF-8;
the condition's fields \code{index} (the element), \code{reference} and
\code{base} hold that element's reference and base whole.
}
\value{
A character vector when \code{reference} and \code{base} are character
vectors, \code{NA} where either is \code{NA}; a raw vector when one of them
is a raw vector and neither is a list; otherwise a list of raw vectors,
\code{NULL} where either is \code{NULL}.
}
\examples{
absolute_url(c(logo = "img/a.png", "/about", "//cdn.example.net/lib.js", NA),
             "http://example.com/dir/page.html")
absolute_url("//a", "xx", fallback = TRUE)
tryCatch(absolute_url(c("a", "//a"), "xx"),
         absolute_url_no_scheme = function(e) e$reference)
rawToChar(absolute_url(charToRaw("b.html"), charToRaw("http://h/d/f")))
}
