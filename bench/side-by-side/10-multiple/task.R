d <- read.table("@DATA@", header = TRUE)
cat("STAT", format(summary(lm(WEIGHT ~ HEIGHT + AGE + SCORE, data = d))$fstatistic[1], digits = 12), "\n")
