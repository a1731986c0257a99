invisible(0)
