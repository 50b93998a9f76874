# SPDX-License-Identifier: MIT

# The kinds of text absolute_url() takes: a character vector, a raw vector (one
# text of bytes) or a list whose elements are raw vectors or NULL.
text_kind <- function(x, name) {
    if (is.character(x) && !is.object(x)) {
        return("character")
    }
    if (is.raw(x)) {
        return("raw")
    }
    if (is.list(x) && !is.object(x)) {
        return("list")
    }
    what <- if (is.object(x)) paste0("an object of class ", class(x)[1]) else paste("a", typeof(x), "vector")
    stop(sprintf("`%s` must be a character vector, a raw vector or a list of raw vectors, not %s", name, what),
        call. = FALSE)
}

absolute_url <- function(reference, base, fallback = FALSE) {
    kinds <- c(text_kind(reference, "reference"), text_kind(base, "base"))
    if (!is.logical(fallback) || length(fallback) != 1L || is.na(fallback)) {
        stop("`fallback` must be TRUE or FALSE", call. = FALSE)
    }
    # A raw vector is one text.
    lengths <- c(if (kinds[1] == "raw") 1 else length(reference), if (kinds[2] == "raw") 1 else length(base))
    n <- if (min(lengths) == 0) 0 else max(lengths)
    if (n > 0 && n %% min(lengths) != 0) {
        stop(sprintf("longer object length is not a multiple of shorter object length (`reference`: %.0f, `base`: %.0f)",
            lengths[1], lengths[2]), call. = FALSE)
    }
    raw_out <- if (all(kinds == "character")) 0L else if (any(kinds == "list")) 2L else 1L
    out <- .Call(C_absolute_url, reference, base, fallback, as.double(n), raw_out)
    if (inherits(out, "absolute_url_failure")) {
        signal_failure(out, reference, base, kinds)
    }
    if (raw_out == 1L) {
        return(out[[1]])
    }
    if (kinds[1] != "raw" && !is.null(names(reference))) {
        names(out) <- rep_len(names(reference), n)
    }
    out
}

# The error for a reference that its base cannot serve: its message is the
# library's, after the answer's index; the reference and base ride whole.
signal_failure <- function(failure, reference, base, kinds) {
    index <- failure[[1]]
    pick <- function(x, kind) {
        if (kind == "raw") x else x[[(index - 1) %% length(x) + 1]]
    }
    class <- if (failure[[2]] == 1L) "absolute_url_no_scheme" else "absolute_url_no_host"
    condition <- structure(
        class = c(class, "absolute_url_error", "error", "condition"),
        list(
            message = sprintf("element %.0f: %s", index, failure[[3]]),
            call = sys.call(-1),
            index = index,
            reference = pick(reference, kinds[1]),
            base = pick(base, kinds[2])
        )
    )
    stop(condition)
}

serves <- function(reference) {
    if (!(is.character(reference) && !is.object(reference)) && !is.raw(reference)) {
        stop("`reference` must be a character vector or a raw vector", call. = FALSE)
    }
    out <- .Call(C_serves, reference)
    if (is.character(reference) && !is.null(names(reference))) {
        names(out) <- names(reference)
    }
    out
}
