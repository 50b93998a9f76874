# A million elements in bounded memory: R's heap after a collection comes back
# to where it was, and at its peak holds little more than the answers.
megabytes <- function(column) sum(gc(full = TRUE)[, column]) # Ncells and Vcells

test_that("a million elements keep no memory", {
    shapes <- c("img/a.png", "/abs/path", "//cdn.example.net/lib.js", "https://other.org/x", "::a", "caf\xe9.html")
    Encoding(shapes) <- "latin1" # the last is translated to UTF-8, one element at a time
    references <- rep_len(shapes, 1e6)
    base <- "http://example.com/dir/sub/page.html?x=1"
    answers <- absolute_url(references, base)
    expect_identical(answers[1:6], absolute_url(shapes, base))
    rm(answers)
    before <- megabytes(2)
    gc(reset = TRUE)
    answers <- absolute_url(references, base)
    # The answers' vector is 8 MB; their strings are the six shapes'.
    expect_lt(megabytes(6) - before, 24)
    for (round in 1:3) {
        answers <- absolute_url(references, c(base, "xx"), fallback = TRUE)
        answers <- absolute_url(lapply(references[1:1e5], charToRaw), charToRaw(base))
    }
    rm(answers)
    expect_lt(megabytes(2) - before, 4)
})
