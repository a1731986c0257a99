#!/bin/sh
# QUORPLOT in bitmap mode on a graph of 2000 rows by 100 columns, the whole
# program: reading, drawing, saving the MSP file. Usage: quorplot-bitmap.sh BUILD_DIR
set -eu
program=$(cd "$1" && pwd)/bin/quorplot
work=$(mktemp -d "${TMPDIR:-/tmp}/quorplot-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
awk 'BEGIN {
  srand(12345)
  print "PARMS:V"; print "TITLE:Large"; print "TITLEG:Columns"
  for (c = 1; c <= 100; c++) print "TITLEG:C" c
  for (r = 1; r <= 2000; r++) {
    line = ""
    for (c = 1; c <= 100; c++) line = line (c > 1 ? "," : "") sprintf("%.2f", rand() * 100)
    print line (r <= 100 ? ":R" r : "")
  }
}' > "$work/large.graph"
for chart in V S L; do
  sed "s/^PARMS:V/PARMS:$chart/" "$work/large.graph" > "$work/$chart.graph"
  start=$(date +%s%N)
  FG_DISPLAY=RAM "$program" "$work/$chart.graph" "$work/$chart.msp" < /dev/null
  end=$(date +%s%N)
  echo "quorplot bitmap mode, 2000 x 100, PARMS:$chart: $(( (end - start) / 1000000 )) ms"
done
