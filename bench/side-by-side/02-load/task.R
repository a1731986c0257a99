d <- read.table("@DATA@", header = TRUE)
cat("STAT", nrow(d), "\n")
