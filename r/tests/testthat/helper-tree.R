# The tree's shared test data (the case table, the fuzz corpus) and the native
# tool, which the check script names; where it sets ABSOLUTE_URL_NO_SKIPS, a
# test that cannot find them fails instead of skipping.
needed <- function(variable, what) {
    value <- Sys.getenv(variable)
    if (value == "") {
        if (Sys.getenv("ABSOLUTE_URL_NO_SKIPS") != "") {
            stop(sprintf("%s is not set: it names %s", variable, what))
        }
        skip(sprintf("%s is not set", variable))
    }
    value
}

source_dir <- function() needed("ABSOLUTE_URL_SOURCE_DIR", "the source tree (tests/cases.json, fuzz/corpus)")

# A text of the table as bytes: \xHH is the byte HH, \\ a backslash.
case_bytes <- function(text) {
    bytes <- charToRaw(text)
    out <- raw(0)
    i <- 1
    while (i <= length(bytes)) {
        if (bytes[i] == charToRaw("\\") && i < length(bytes) && bytes[i + 1] == charToRaw("x")) {
            out <- c(out, as.raw(strtoi(rawToChar(bytes[(i + 2):(i + 3)]), 16L)))
            i <- i + 4
        } else if (bytes[i] == charToRaw("\\")) {
            out <- c(out, bytes[i])
            i <- i + 2
        } else {
            out <- c(out, bytes[i])
            i <- i + 1
        }
    }
    out
}

# Bytes as a string: marked UTF-8 when they are, "bytes" otherwise, so that
# no locale translates them.
as_string <- function(bytes) {
    s <- rawToChar(bytes)
    Encoding(s) <- if (validUTF8(s)) "UTF-8" else "bytes"
    s
}

case_rows <- function() {
    groups <- jsonlite::fromJSON(file.path(source_dir(), "tests", "cases.json"), simplifyVector = FALSE)$groups
    rows <- unlist(lapply(groups, `[[`, "cases"), recursive = FALSE)
    lapply(rows, function(row) {
        list(reference = case_bytes(row[[1]]), base = case_bytes(row[[2]]), answer = case_bytes(row[[3]]),
            status = row[[4]])
    })
}

identical_bytes <- function(strings, expected) {
    identical(lapply(strings, function(s) if (is.na(s)) NULL else charToRaw(s)), expected)
}
