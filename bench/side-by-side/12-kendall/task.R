d <- read.table("@DATA@", header = TRUE)
cat("STAT", format(cor.test(d$HEIGHT, d$WEIGHT, method = "kendall")$estimate, digits = 12), "\n")
