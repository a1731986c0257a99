d <- read.table("@DATA@", header = TRUE)
cat("STAT", format(mean(d$HEIGHT), digits = 12), format(sd(d$HEIGHT), digits = 12), "\n")
