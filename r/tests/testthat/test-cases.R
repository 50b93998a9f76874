# The project's case table, through every form: character, raw and lists.
rows <- case_rows()
references <- lapply(rows, `[[`, "reference")
bases <- lapply(rows, `[[`, "base")
answers <- lapply(rows, `[[`, "answer")
statuses <- vapply(rows, `[[`, "", "status")
# R strings hold no NUL byte: those rows are answered as raw alone.
printable <- !vapply(c(references, bases), function(x) any(x == as.raw(0)), NA)
printable <- printable[seq_along(rows)] & printable[-seq_along(rows)]

test_that("the table is read whole", {
    expect_gt(length(rows), 80)
    expect_setequal(unique(statuses), c("Ok", "NoScheme", "NoHost"))
})

test_that("every case as one raw reference and base", {
    for (i in seq_along(rows)) {
        expect_identical(absolute_url(references[[i]], bases[[i]], fallback = TRUE), answers[[i]], label = i)
    }
})

test_that("every case as lists of raws, in one call", {
    expect_identical(absolute_url(references, bases, fallback = TRUE), answers)
})

test_that("every case as strings, in one call and one by one", {
    strings <- vapply(references[printable], as_string, "")
    answered <- absolute_url(strings, vapply(bases[printable], as_string, ""), fallback = TRUE)
    expect_true(identical_bytes(answered, answers[printable]))
    for (i in which(printable)) {
        answer <- absolute_url(as_string(references[[i]]), as_string(bases[[i]]), fallback = TRUE)
        expect_identical(charToRaw(answer), answers[[i]], label = i)
    }
})

test_that("a base with one text serves a vector of references as several bases do", {
    base <- "http://example.com/dir/page.html?x=1"
    strings <- vapply(references[printable], as_string, "")
    expect_identical(absolute_url(strings, base, fallback = TRUE),
        absolute_url(strings, rep(base, length(strings)), fallback = TRUE))
})

test_that("the failing cases fail with their class, the others do not", {
    for (i in seq_along(rows)) {
        class <- switch(statuses[[i]], NoScheme = "absolute_url_no_scheme", NoHost = "absolute_url_no_host", NA)
        if (is.na(class)) {
            expect_no_error(absolute_url(references[[i]], bases[[i]]))
        } else {
            e <- expect_error(absolute_url(references[[i]], bases[[i]]), class = class, label = i)
            expect_identical(e$reference, references[[i]])
        }
    }
})
