# The fuzz corpus of the tree and the native tool, which the check script
# names; where it sets ABSOLUTE_URL_NO_SKIPS, a test that cannot find them
# fails instead of skipping. The case table is read further down.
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

source_dir <- function() needed("ABSOLUTE_URL_SOURCE_DIR", "the source tree (fuzz/corpus)")

# Bytes as a string: marked UTF-8 when they are, "bytes" otherwise, so that
# no locale translates them.
as_string <- function(bytes) {
    s <- rawToChar(bytes)
    Encoding(s) <- if (validUTF8(s)) "UTF-8" else "bytes"
    s
}

# The case table as the build writes it from tests/cases.json, which
# ABSOLUTE_URL_CASES names: a line a case, reference, base and answer in hex,
# the status, the own-scheme flag. Without it the tests fail, never skip.
case_rows <- function() {
    path <- Sys.getenv("ABSOLUTE_URL_CASES")
    if (!file.exists(path)) stop("ABSOLUTE_URL_CASES names the case table a CMake build writes (BUILD/tests/cases.tsv)")
    bytes <- function(hex) as.raw(strtoi(regmatches(hex, gregexpr("..", hex))[[1]], 16L))
    lapply(readLines(path), function(line) {
        f <- regmatches(line, regexec("^((?:[0-9a-f]{2})*)\t((?:[0-9a-f]{2})*)\t((?:[0-9a-f]{2})*)\t(Ok|NoScheme|NoHost)\t[01]$", line, perl = TRUE))[[1]]
        if (length(f) == 0) stop("not a case: ", line)
        list(reference = bytes(f[2]), base = bytes(f[3]), answer = bytes(f[4]), status = f[5])
    })
}

identical_bytes <- function(strings, expected) {
    identical(lapply(strings, function(s) if (is.na(s)) NULL else charToRaw(s)), expected)
}
