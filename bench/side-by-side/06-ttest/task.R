d <- read.table("@DATA@", header = TRUE)
x <- d$HEIGHT
cat("STAT", format(t.test(x[d$GROUP < 3], x[d$GROUP >= 3], var.equal = TRUE)$statistic, digits = 12), "\n")
