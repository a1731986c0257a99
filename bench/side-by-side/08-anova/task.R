d <- read.table("@DATA@", header = TRUE)
cat("STAT", format(summary(aov(HEIGHT ~ factor(GROUP), data = d))[[1]]$"F value"[1], digits = 12), "\n")
