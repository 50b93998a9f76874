# A million elements in bounded memory: R's heap after a collection comes back
# to where it was, and at its peak holds little more than the answers.
megabytes <- function(column) sum(gc(full = TRUE)[, column]) # Ncells and Vcells

test_that("a million elements keep no memory", {
    shapes <- c("img/a.png", "/abs/path", "//cdn.example.net/lib.js", "https://other.org/x", "::a", "caf.html")
    # Each is translated to UTF-8 as it is answered: its copy must not outlive the element.
    shapes <- paste0(shapes, "?q=", strrep("\xe9", 64))
    Encoding(shapes) <- "latin1"
    references <- rep_len(shapes, 1e6)
    base <- "http://example.com/dir/sub/page.html?x=1"
    answers <- absolute_url(references, base)
    expect_identical(answers[1:6], absolute_url(shapes, base))
    rm(answers)
    before <- megabytes(2)
    gc(reset = TRUE)
    answers <- absolute_url(references, base)
    # The answers' vector is 8 MB and their strings are the six shapes'; the rest is garbage
    # that R collects when its collector runs (kept copies would be 200 MB).
    expect_lt(megabytes(6) - before, 128)
    for (round in 1:3) {
        answers <- absolute_url(references, c(base, "xx"), fallback = TRUE)
        answers <- absolute_url(lapply(references[1:1e5], charToRaw), charToRaw(base))
    }
    rm(answers)
    expect_lt(megabytes(2) - before, 4)
})
