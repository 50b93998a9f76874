# SPDX-License-Identifier: MIT

test_that("serves tells what a browser follows as the splice does", {
    cases <- c(
        "#top" = FALSE, "?page=2" = FALSE, "mailto:x@example.com" = FALSE, "tel:1" = FALSE,
        "h2://x/y" = FALSE, "HTTP://X" = FALSE,
        "img/a.png" = TRUE, "/about" = TRUE, "//cdn.example.net/x.js" = TRUE, "1a:b" = TRUE,
        ":a" = TRUE, "\u00e9:x" = TRUE, "a_b:c" = TRUE
    )
    references <- enc2utf8(names(cases))
    expect_identical(unname(serves(references)), unname(cases))
    expect_identical(serves(""), FALSE)
    for (i in seq_along(references)) {
        expect_identical(serves(charToRaw(references[i])), unname(cases[i]), info = references[i])
    }
    expect_identical(serves(c(a = "x", b = NA, c = "#")), c(a = TRUE, b = NA, c = FALSE))
    expect_identical(serves(character()), logical())
    expect_error(serves(1), "character vector or a raw vector")
})
