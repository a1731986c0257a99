d <- read.table("@DATA@", header = TRUE)
cat("STAT", format(kruskal.test(HEIGHT ~ GROUP, data = d)$statistic, digits = 12), "\n")
