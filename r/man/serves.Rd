\name{serves}
\alias{serves}
\title{Which links the splice serves as a browser follows them}
\description{
Tells, for each reference, whether \code{\link{absolute_url}} serves it as a
browser follows it from the page whose address is the base: \code{TRUE} for
a relative path, an absolute path or a network path; \code{FALSE} for the
empty reference, one that starts with \samp{#} or \samp{?} (the page
itself) and one that names a scheme of its own as URLs define one
(\samp{mailto:}, \samp{tel:}, \samp{javascript:}, \samp{h2://}), which a
scraper leaves as it stands. It strips nothing: the ASCII blanks that
browsers strip around a link are the caller's to strip first
(\code{trimws(x, whitespace = "[ \\t\\n\\f\\r]")}).
}
\usage{
serves(reference)
}
\arguments{
\item{reference}{a character vector, or a raw vector (one reference of bytes).}
}
\value{
A logical vector as long as \code{reference}, \code{NA} where it is
\code{NA}, with its names; for a raw vector, one logical.
}
\examples{
links <- c("img/a.png", "#top", "mailto:someone@example.com", "/about")
page <- "https://example.com/docs/page.html"
ifelse(serves(links), absolute_url(links, page, fallback = TRUE), links)
}
