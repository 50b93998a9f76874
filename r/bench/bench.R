# SPDX-License-Identifier: MIT
# absolute_url() against xml2::url_absolute() in the same R process, on vectors
# of the benchmark's link sets (bench/links: a base on the first line, one
# reference a line), repeated to a million references; beside them paste0() of
# the base's directory and each reference, the least that any answer of one
# new string per element costs in R, and absolute_url() called element by
# element (on the first 20,000), the one-shot form that a vector call saves.
# Then a crawl's rows: 4,096 pages of distinct bases with 7 or 87 links each,
# as a column of references and a column of bases (one row a link), against
# one call a page and calls element by element (on the first 20,000 rows), and
# paste0() of each row's directory and reference. The fastest of ROUNDS runs of
# each, in nanoseconds per reference, as Markdown tables.
#
#   Rscript r/bench/bench.R LINKS_DIR [ROUNDS]
arguments <- commandArgs(trailingOnly = TRUE)
if (length(arguments) < 1) stop("usage: Rscript bench.R LINKS_DIR [ROUNDS]")
rounds <- if (length(arguments) > 1) as.integer(arguments[2]) else 5L
library(absoluteurl)

size <- 1e6
one_by_one <- 20000
# ns per element of `run`, which answers `count` elements, run `times` times
# a round so that a round lasts long enough for the clock.
fastest <- function(run, count = size, times = 1) {
    spent <- vapply(seq_len(rounds), function(i) {
        gc()
        system.time(for (k in seq_len(times)) run())[["elapsed"]]
    }, 0)
    min(spent) / count / times * 1e9
}
# What the base lends a relative path: up to its last '/' before any '?'.
directory_of <- function(base) sub("[^/]*$", "", sub("[?].*$", "", base))
link_set <- function(set) {
    lines <- readLines(file.path(arguments[1], paste0(set, ".txt")), encoding = "UTF-8")
    list(base = lines[1], references = lines[-1])
}

cat(sprintf("R %s, xml2 %s, %d rounds, %s references a run\n\n", getRversion(), packageVersion("xml2"), rounds,
    format(size, big.mark = ",", scientific = FALSE)))
cat("| links | `xml2::url_absolute` | `absolute_url` | `paste0` (floor) | element by element | answers differing |\n")
cat("|---|---:|---:|---:|---:|---:|\n")
for (set in c("realistic", "documentation")) {
    links <- link_set(set)
    base <- links$base
    count <- length(links$references)
    references <- rep_len(links$references, size)
    directory <- directory_of(base)
    ours <- absolute_url(references, base)
    theirs <- xml2::url_absolute(references, base)
    stopifnot(length(ours) == size, length(theirs) == size)
    differing <- sum(ours[seq_len(count)] != theirs[seq_len(count)])
    first <- references[seq_len(one_by_one)]
    stopifnot(identical(vapply(first, absolute_url, "", base, USE.NAMES = FALSE), ours[seq_len(one_by_one)]))
    xml2_ns <- fastest(function() xml2::url_absolute(references, base))
    ours_ns <- fastest(function() absolute_url(references, base))
    floor_ns <- fastest(function() paste0(directory, references))
    each_ns <- fastest(function() vapply(first, absolute_url, "", base, USE.NAMES = FALSE), one_by_one)
    cat(sprintf("| %s (%d) | %.0f ns | %.0f ns (%.1fx faster) | %.0f ns (%.2fx) | %.0f ns | %d of %d |\n", set, count,
        xml2_ns, ours_ns, xml2_ns / ours_ns, floor_ns, ours_ns / floor_ns, each_ns, differing, count))
}

pages <- 4096
cat(sprintf("\n%s pages of distinct bases, a row a link:\n\n", format(pages, big.mark = ",")))
cat("| links a page | rows | a base column | one call a page | element by element | `paste0` (floor) |\n")
cat("|---|---:|---:|---:|---:|---:|\n")
for (set in list(c("realistic", 7), c("documentation", 87))) {
    links <- link_set(set[1])
    per <- as.integer(set[2])
    page_links <- rep_len(links$references, per)
    directory <- directory_of(links$base)
    page_bases <- paste0(directory, seq_len(pages), "/", substring(links$base, nchar(directory) + 1))
    base_column <- rep(page_bases, each = per)
    reference_column <- rep(page_links, pages)
    directory_column <- directory_of(base_column)
    rows <- length(base_column)
    column <- absolute_url(reference_column, base_column)
    stopifnot(identical(unlist(lapply(page_bases, function(page) absolute_url(page_links, page))), column))
    stopifnot(identical(mapply(absolute_url, reference_column[1:1000], base_column[1:1000], USE.NAMES = FALSE),
        column[1:1000]))
    times <- ceiling(size / rows)
    first <- seq_len(one_by_one)
    column_ns <- fastest(function() absolute_url(reference_column, base_column), rows, times)
    page_ns <- fastest(function() lapply(page_bases, function(page) absolute_url(page_links, page)), rows, times)
    each_ns <- fastest(function() mapply(absolute_url, reference_column[first], base_column[first], USE.NAMES = FALSE),
        one_by_one)
    floor_ns <- fastest(function() paste0(directory_column, reference_column), rows, times)
    cat(sprintf("| %s (%d) | %s | %.0f ns | %.0f ns | %.0f ns | %.0f ns |\n", set[1], per, format(rows, big.mark = ","),
        column_ns, page_ns, each_ns, floor_ns))
}
