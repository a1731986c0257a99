d <- read.csv("@CSV@")
cat("STAT", nrow(d), "\n")
