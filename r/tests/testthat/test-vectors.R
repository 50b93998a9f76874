# Vectors as R users expect: recycling, NA, names, encodings, bad input.
page <- "http://example.com/dir/page.html"

test_that("both arguments are recycled to the longer length", {
    expect_identical(absolute_url(c("a", "/b", "//c", "d"), c("http://h/x/", "s://k/y/z")),
        c("http://h/x/a", "s://k/b", "http://c", "s://k/y/d"))
    expect_identical(absolute_url("a", c("http://h/x/", "s://k/y/z", "q/")), c("http://h/x/a", "s://k/y/a", "q/a"))
    expect_identical(absolute_url(character(), page), character())
    expect_identical(absolute_url("a", character()), character())
    expect_identical(absolute_url(list(), charToRaw(page)), list())
})

test_that("lengths that do not divide are an error that names both", {
    expect_error(absolute_url(c("a", "b", "c"), c(page, page)),
        "longer object length is not a multiple of shorter object length (`reference`: 3, `base`: 2)", fixed = TRUE)
    expect_error(absolute_url(list(charToRaw("a"), NULL), c(page, page, page)), "not a multiple")
})

test_that("NA in gives NA out, in either argument and in lists", {
    expect_identical(absolute_url(c("a", NA, "b"), page), c("http://example.com/dir/a", NA, "http://example.com/dir/b"))
    expect_identical(absolute_url(c("a", "b"), c(NA, page)), c(NA, "http://example.com/dir/b"))
    expect_identical(absolute_url(NA_character_, "xx"), NA_character_)
    expect_identical(absolute_url(list(NULL, charToRaw("a")), list(charToRaw(page), NULL)), list(NULL, NULL))
    expect_identical(absolute_url(list(charToRaw("a"), charToRaw("b")), c(page, NA)),
        list(charToRaw("http://example.com/dir/a"), NULL))
})

test_that("the names of reference are kept, recycled with it", {
    expect_identical(absolute_url(c(x = "a", y = "/b"), page), c(x = "http://example.com/dir/a", y = "http://example.com/b"))
    expect_identical(names(absolute_url(c(x = "a"), c(page, "q/"))), c("x", "x"))
    expect_null(names(absolute_url("a", c(x = page))))
    expect_identical(names(absolute_url(list(p = charToRaw("a")), page)), "p")
})

test_that("strings are taken in UTF-8 and answered marked UTF-8", {
    latin1 <- "caf\xe9/"
    Encoding(latin1) <- "latin1"
    answer <- absolute_url("\u00e9t\u00e9", c(latin1, "http://h/\u00fc/"))
    expect_identical(answer, c("caf\u00e9/\u00e9t\u00e9", "http://h/\u00fc/\u00e9t\u00e9"))
    expect_identical(Encoding(answer), c("UTF-8", "UTF-8"))
    expect_identical(charToRaw(answer[1]), charToRaw(enc2utf8("caf\u00e9/\u00e9t\u00e9")))
    expect_identical(Encoding(absolute_url("a", "http://h/")), "unknown") # ASCII, as R leaves it
})

test_that("bytes that are not UTF-8 are kept, marked bytes, and raw forms carry any byte", {
    bytes <- "\xff\xfe"
    Encoding(bytes) <- "bytes"
    answer <- absolute_url(bytes, "http://h/d/")
    expect_identical(Encoding(answer), "bytes")
    expect_identical(charToRaw(answer), c(charToRaw("http://h/d/"), as.raw(c(0xff, 0xfe))))
    expect_identical(absolute_url(as.raw(c(0x61, 0, 0xff)), charToRaw("http://h/d/f")),
        c(charToRaw("http://h/d/"), as.raw(c(0x61, 0, 0xff))))
    expect_identical(absolute_url(as.raw(c(0x61, 0)), "http://h/d/f"), c(charToRaw("http://h/d/a"), as.raw(0)))
    expect_identical(absolute_url("a", list(charToRaw("http://h/d/f"))), list(charToRaw("http://h/d/a")))
})

test_that("an answer is marked UTF-8 exactly when its texts are well-formed UTF-8, as validUTF8() says", {
    sequences <- list(
        c(0xc3, 0xa9), c(0xe2, 0x82, 0xac), c(0xef, 0xbf, 0xbd), c(0xf4, 0x8f, 0xbf, 0xbf), # well-formed
        c(0xc0, 0x80), c(0xc1, 0xbf), c(0xe0, 0x80, 0x80), c(0xe0, 0x9f, 0xbf), c(0xed, 0xa0, 0x80),
        c(0xf0, 0x8f, 0xbf, 0xbf), c(0xf4, 0x90, 0x80, 0x80), c(0xf5, 0x80, 0x80, 0x80), c(0xe2, 0x82),
        0x80, 0xff)
    # alone, and where a word of eight bytes ends and where one starts (after seven and eight
    # ASCII bytes, before eight more), in the reference and in the base
    texts <- unlist(lapply(sequences, function(bytes) {
        lapply(list(as.raw(bytes), c(charToRaw("abcdefg"), as.raw(bytes), charToRaw("ijklmnop")),
            c(charToRaw("abcdefgh"), as.raw(bytes), charToRaw("ijklmnop"))), function(raw) {
            s <- rawToChar(raw)
            Encoding(s) <- "bytes"
            s
        })
    }))
    well_formed <- validUTF8(texts)
    expect_identical(sum(well_formed), 12L)
    for (answers in list(absolute_url(texts, "http://h/d/"), absolute_url("a", paste0(texts, "/")))) {
        expect_identical(Encoding(answers), ifelse(well_formed, "UTF-8", "bytes"))
    }
})

test_that("wrong types are clear errors that change nothing", {
    reference <- c("a", "b")
    expect_error(absolute_url(1, page), "`reference` must be a character vector, a raw vector or a list of raw vectors, not a double vector", fixed = TRUE)
    expect_error(absolute_url("a", factor(page)), "`base` must be .* not an object of class factor")
    expect_error(absolute_url(NULL, page), "not a NULL vector", fixed = TRUE)
    expect_error(absolute_url(list(charToRaw("a"), "b"), page), "element 2 of `reference` is a character, not a raw vector or NULL", fixed = TRUE)
    expect_error(absolute_url("a", list(1L)), "element 1 of `base` is a integer", fixed = TRUE)
    for (fallback in list(NA, "yes", c(TRUE, FALSE), 1)) {
        expect_error(absolute_url(reference, page, fallback), "`fallback` must be TRUE or FALSE", fixed = TRUE)
    }
    expect_identical(reference, c("a", "b"))
})

test_that("scheme-qualified references and leading colons", {
    expect_identical(absolute_url(c("HTTP://x", "::a", "1a://b", ""), page),
        c("HTTP://x", "http://example.com/dir/a", "http://example.com/dir/1a://b", "http://example.com/dir/"))
})

test_that("a long vector can be interrupted: the call checks between elements", {
    references <- rep_len(c("img/a.png", "/abs/path"), 1e7)
    base <- "http://example.com/dir/page.html"
    # R's time limit is checked where an interrupt is: the call stops long before its end.
    setTimeLimit(elapsed = 0.05, transient = TRUE)
    on.exit(setTimeLimit(elapsed = Inf))
    expect_error(absolute_url(references, base), "time limit")
    setTimeLimit(elapsed = Inf)
    expect_identical(absolute_url(references[1:2], base), c("http://example.com/dir/img/a.png", "http://example.com/abs/path"))
})

test_that("a base column's runs of one page answer as each row alone", {
    latin1 <- "http://h/caf\xe9/p"
    Encoding(latin1) <- "latin1"
    bases <- c(rep("http://a/d/f", 3), "xx", "xx", NA, NA, rep(latin1, 2), "http://b/", "http://a/d/f", "/p/q")
    references <- c("x", "/y", "//z", "w", "//v", "u", "t", "s", "/r", "q", "p", "o")
    each <- mapply(absolute_url, references, bases, MoreArgs = list(fallback = TRUE), USE.NAMES = FALSE)
    expect_identical(absolute_url(references, bases, fallback = TRUE), each)
    expect_identical(each[c(1:5, 8:9, 12)], c("http://a/d/x", "http://a/y", "http://z", "w", "//v",
        "http://h/caf\u00e9/s", "http://h/r", "/p/o"))
    raws <- lapply(bases, function(b) if (is.na(b)) NULL else charToRaw(enc2utf8(b)))
    expect_identical(absolute_url(lapply(references, charToRaw), raws, fallback = TRUE),
        lapply(each, function(a) if (is.na(a)) NULL else charToRaw(enc2utf8(a))))
})
