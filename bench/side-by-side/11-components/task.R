d <- read.table("@DATA@", header = TRUE)
cat("STAT", format(prcomp(d[, 1:4], scale. = TRUE)$sdev[1]^2, digits = 12), "\n")
