# A reference that its base cannot serve: a condition a caller can catch.
test_that("the error names the element, carries the reference whole, and has its classes", {
    e <- expect_error(absolute_url(c(a = "x", b = "//a"), "xx"), class = "absolute_url_no_scheme")
    expect_s3_class(e, c("absolute_url_no_scheme", "absolute_url_error", "error", "condition"), exact = TRUE)
    expect_identical(conditionMessage(e), "element 2: the base has no scheme to lend to the network-path reference \"//a\"")
    expect_identical(e$index, 2)
    expect_identical(e$reference, "//a")
    expect_identical(e$base, "xx")
    expect_identical(deparse(conditionCall(e)), "absolute_url(c(a = \"x\", b = \"//a\"), \"xx\")")

    e <- expect_error(absolute_url("/p", c("http://h/", "h/", "/x")), class = "absolute_url_no_host")
    expect_s3_class(e, c("absolute_url_no_host", "absolute_url_error", "error", "condition"), exact = TRUE)
    expect_identical(conditionMessage(e), "element 2: the base has no host to lend to the absolute-path reference \"/p\"")
    expect_identical(c(e$index, e$base), c(2, "h/"))

    e <- expect_error(absolute_url(list(charToRaw("a"), charToRaw("/q\"\\")), charToRaw("x/y")), class = "absolute_url_error")
    expect_identical(e$reference, charToRaw("/q\"\\"))
    expect_identical(e$base, charToRaw("x/y"))
    expect_true(endsWith(conditionMessage(e), 'reference "/q\\"\\\\"')) # escaped: /q\"\\
})

test_that("with fallback the reference itself is the answer, in every form", {
    expect_identical(absolute_url(c("//a", "/b", "c"), "xx", fallback = TRUE), c("//a", "/b", "c"))
    latin1 <- "//caf\xe9"
    Encoding(latin1) <- "latin1"
    expect_identical(absolute_url(latin1, "xx", fallback = TRUE), latin1)
    expect_identical(absolute_url(charToRaw("//a"), "xx", fallback = TRUE), charToRaw("//a"))
    expect_identical(absolute_url(list(charToRaw("/b")), "xx", fallback = TRUE), list(charToRaw("/b")))
})

test_that("a 10 MB reference: the message stays short, the field whole", {
    for (reference in list(paste0("//", strrep("a", 10 * 2^20 - 2)), c(charToRaw("/"), rep(as.raw(0xff), 10 * 2^20)))) {
        e <- expect_error(absolute_url(reference, "xx"), class = "absolute_url_error")
        expect_lte(nchar(conditionMessage(e), "bytes"), 1024)
        size <- if (is.raw(reference)) length(reference) else nchar(reference, "bytes")
        expect_match(conditionMessage(e), sprintf("\"... (%.0f bytes)", size), fixed = TRUE)
        expect_identical(e$reference, reference)
    }
})

test_that("a reference that is not UTF-8 is named in a message that is", {
    reference <- "/\xc3\xa9\xff\xfe\n" # an e-acute, then bytes that are not UTF-8
    Encoding(reference) <- "bytes"
    for (given in list(reference, charToRaw(reference))) {
        e <- expect_error(absolute_url(given, "xx"), class = "absolute_url_no_host")
        expect_true(validUTF8(conditionMessage(e)))
        expect_identical(Encoding(conditionMessage(e)), "UTF-8")
        expect_identical(sub(".*reference ", "", conditionMessage(e)), "\"/\u00e9\\xff\\xfe\\x0a\"")
        expect_identical(e$reference, given)
    }
})
