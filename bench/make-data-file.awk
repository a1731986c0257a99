# Writes a data file of `rows` rows (default 1000000) by five columns, each 8
# wide with 2 decimals, exactly as Data save would write it.
# Usage: awk -v rows=1000000 -f make-data-file.awk > file
BEGIN {
  if (rows == "") rows = 1000000
  printf "%-8s %-8s %-8s %-8s %-8s\n", "HEIGHT", "WEIGHT", "AGE", "SCORE", "GROUP"
  x = 12345
  for (r = 1; r <= rows; r++) {
    x = (x * 1103515245 + 12345) % 2147483648
    printf "%8.2f %8.2f %8.2f %8.2f %8.2f\n", 150 + (x % 5000) / 100, 40 + (x % 7919) / 100, \
      (x % 90), (x % 100003) / 1000 - 50, r % 7
  }
}
