d <- read.table("@DATA@", header = TRUE)
x <- d$HEIGHT
p <- wilcox.test(x[d$GROUP < 3], x[d$GROUP >= 3], correct = FALSE, exact = FALSE)$p.value
cat("STAT", format(qnorm(p / 2), digits = 12), "\n")
