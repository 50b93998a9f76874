# The fuzz corpus: each input (a reference, a NUL, then a base up to the next
# NUL) answered as the native tool answers it.
native <- function(tool, reference, base, scratch) {
    files <- file.path(scratch, c("reference", "base", "out", "err"))
    writeBin(c(reference, as.raw(0)), files[1])
    writeBin(base, files[2])
    # The base is read back whole, trailing newlines too, into one argument.
    script <- 'base=$(cat "$2"; printf x); exec "$1" -0 -- "${base%x}" <"$3" >"$4" 2>"$5"'
    status <- system2("sh", c("-c", shQuote(script), "sh", shQuote(c(tool, files[2], files[1], files[3], files[4]))))
    out <- readBin(files[3], "raw", file.size(files[3]))
    err <- paste(readLines(files[4], warn = FALSE), collapse = "\n")
    if (status == 0 && length(out) > 0 && out[length(out)] == as.raw(0)) {
        return(list(answer = out[-length(out)]))
    }
    if (status == 1 && grepl("no scheme", err, useBytes = TRUE)) {
        return(list(class = "absolute_url_no_scheme"))
    }
    if (status == 1 && grepl("no host", err, useBytes = TRUE)) {
        return(list(class = "absolute_url_no_host"))
    }
    stop(sprintf("%s answered status %d: %s", tool, status, err))
}

test_that("the fuzz corpus is answered as the native tool answers it", {
    tool <- needed("ABSOLUTE_URL_NATIVE_TOOL", "the native absolute-url, which the corpus is compared with")
    corpus <- list.files(file.path(source_dir(), "fuzz", "corpus"), full.names = TRUE)
    scratch <- tempfile("corpus")
    dir.create(scratch)
    on.exit(unlink(scratch, recursive = TRUE))
    compared <- 0
    for (path in corpus) {
        input <- readBin(path, "raw", file.size(path))
        cut <- which(input == as.raw(0))
        reference <- if (length(cut)) input[seq_len(cut[1] - 1)] else input
        base <- if (length(cut)) input[-seq_len(cut[1])] else raw(0)
        if (length(cut) > 1) base <- base[seq_len(cut[2] - cut[1] - 1)]
        want <- native(tool, reference, base, scratch)
        if (is.null(want$class)) {
            expect_identical(absolute_url(reference, base), want$answer, label = basename(path))
        } else {
            expect_error(absolute_url(reference, base), class = want$class, label = basename(path))
            expect_identical(absolute_url(reference, base, fallback = TRUE), reference, label = basename(path))
        }
        compared <- compared + 1
    }
    expect_gte(compared, 100)
})
