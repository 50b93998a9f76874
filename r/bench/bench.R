# SPDX-License-Identifier: MIT
# absolute_url() against xml2::url_absolute() in the same R process, on vectors
# of the benchmark's link sets (bench/links: a base on the first line, one
# reference a line), repeated to a million references; beside them paste0() of
# the base's directory and each reference, the least that any answer of one
# new string per element costs in R. The fastest of ROUNDS runs of each, in
# nanoseconds per reference, as a Markdown table.
#
#   Rscript r/bench/bench.R LINKS_DIR [ROUNDS]
arguments <- commandArgs(trailingOnly = TRUE)
if (length(arguments) < 1) stop("usage: Rscript bench.R LINKS_DIR [ROUNDS]")
rounds <- if (length(arguments) > 1) as.integer(arguments[2]) else 5L
library(absoluteurl)

size <- 1e6
fastest <- function(run) {
    times <- vapply(seq_len(rounds), function(i) {
        gc()
        system.time(run())[["elapsed"]]
    }, 0)
    min(times) / size * 1e9
}

cat(sprintf("R %s, xml2 %s, %d rounds, %s references a run\n\n", getRversion(), packageVersion("xml2"), rounds,
    format(size, big.mark = ",")))
cat("| links | `xml2::url_absolute` | `absolute_url` | `paste0` (floor) | answers differing |\n")
cat("|---|---:|---:|---:|---:|\n")
for (set in c("realistic", "documentation")) {
    lines <- readLines(file.path(arguments[1], paste0(set, ".txt")), encoding = "UTF-8")
    base <- lines[1]
    references <- rep_len(lines[-1], size)
    directory <- sub("[^/]*$", "", sub("[?].*$", "", base))
    ours <- absolute_url(references, base)
    theirs <- xml2::url_absolute(references, base)
    stopifnot(length(ours) == size, length(theirs) == size)
    differing <- sum(ours[seq_len(length(lines) - 1)] != theirs[seq_len(length(lines) - 1)])
    xml2_ns <- fastest(function() xml2::url_absolute(references, base))
    ours_ns <- fastest(function() absolute_url(references, base))
    floor_ns <- fastest(function() paste0(directory, references))
    cat(sprintf("| %s (%d) | %.0f ns | %.0f ns (%.1fx faster) | %.0f ns | %d of %d |\n", set, length(lines) - 1,
        xml2_ns, ours_ns, xml2_ns / ours_ns, floor_ns, differing, length(lines) - 1))
}
