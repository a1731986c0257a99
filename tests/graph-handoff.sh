#!/bin/sh
# Graph files that QUORBIAN's statistics commands write are drawn by QUORPLOT.
# Plan: a command file writes a Basics, a Regress, a Chisq and an Anova graph,
# a multiple plot of three columns (Component analysis) and a Kolmogorov
# graph (two cumulative distributions as lines); QUORPLOT
# draws each in bitmap mode on the RAM display and must end with status 0 and
# a whole 720 x 348 MSP file. The Basics graph of AGE = 20, 20, 35 must draw
# exactly as graphfile/examples/frequency.graph does (the same distribution,
# shown in docs/gallery.md).
# Usage: graph-handoff.sh path/to/quorbian path/to/quorplot
set -u
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
quorbian=$(abs "$1")
quorplot=$(abs "$2")
examples=$(cd "$(dirname "$0")/../graphfile/examples" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

cat > job.cmd <<'CMD'
Data THIS
AGE    WEIGHT HEIGHT
    20     61    172
    20     70    180
    35     80    168
END
Basics G AGE
Regress GREG.GR AGE WEIGHT
Chisq GCHI.GR N 2 2
10 20
30 40
Component GMULTI.GR 3
AGE
WEIGHT
HEIGHT
Anova GAOV.GR WEIGHT
2
AGE = 20
AGE = 35
Kolmogorov GKS.GR WEIGHT
AGE<30
AGE>0
Quit
y
CMD
"$quorbian" job.cmd /I < /dev/null > transcript.txt 2>&1 || fail "quorbian ended with $?"
for f in GRAPH.ME REG.GR CHI.GR AOV.GR MULTI.GR KS.GR; do
  [ -s "$f" ] || { fail "$f was not written"; continue; }
  FG_DISPLAY=RAM "$quorplot" "$f" "$f.MSP" < /dev/null > "$f.log" 2>&1 || fail "quorplot $f ended with $?: $(cat "$f.log")"
  size=$(wc -c < "$f.MSP" 2>/dev/null || echo 0)
  [ "$size" -eq $((32 + 348 * 90)) ] || fail "$f.MSP has $size bytes"
done
FG_DISPLAY=RAM "$quorplot" "$examples/frequency.graph" example.MSP < /dev/null > /dev/null 2>&1
cmp -s GRAPH.ME.MSP example.MSP || fail "the Basics graph does not draw as the example distribution"
[ $failed -eq 0 ] || { echo "transcript:"; cat transcript.txt; }
exit $failed
