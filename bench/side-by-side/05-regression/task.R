d <- read.table("@DATA@", header = TRUE)
cat("STAT", format(summary(lm(WEIGHT ~ HEIGHT, data = d))$coefficients[2, 3], digits = 12), "\n")
