#!/bin/sh
# Minimise fitting V1 + V2*X to 1,000,000 rows: the noise-free line
# y = 2 + 3x must come back as 2 and 3 to the printed digits, and on the same
# line with noise the final value must be the residual sum of squares (taken
# here in double by awk) to its printed digits.
# Usage: minimise_1m.sh build-directory
set -e
build=$(cd "${1:-build-bench}" && pwd)
program=$build/bin/quorbian
work=$(mktemp -d "${TMPDIR:-/tmp}/quor-bench-minimise.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

# x runs 0.00 .. 9.99 a thousand times; the noise is a sum of three uniform
# draws, centred.
awk 'BEGIN { printf "%-12s%s\n", "X", "Y"
             for (i = 0; i < 1000000; i++) { x = (i % 1000) / 100; printf "%11.2f %11.2f\n", x, 2 + 3 * x } }' > line.dat
awk 'BEGIN { srand(7); printf "%-12s%s\n", "X", "Y"
             for (i = 0; i < 1000000; i++) { x = (i % 1000) / 100; e = rand() + rand() + rand() - 1.5
                                             printf "%11.2f %11.4f\n", x, 2 + 3 * x + e } }' > noisy.dat
printf 'Data line.dat\n' > load.cmd
printf 'Data line.dat\nMinimise V1+V2*X\nY\nV1 V2\n' > line.cmd
printf 'Data noisy.dat\nMinimise V1+V2*X\nY\nV1 V2\n' > noisy.cmd

now() { date +%s%N; }
t0=$(now)
"$program" load.cmd /I < /dev/null > load.out
t1=$(now)
"$program" line.cmd /I < /dev/null > line.out
t2=$(now)
"$program" noisy.cmd /I < /dev/null > noisy.out
t3=$(now)

load_ms=$(( (t1 - t0) / 1000000 ))
line_ms=$(( (t2 - t1) / 1000000 ))
noisy_ms=$(( (t3 - t2) / 1000000 ))
echo "load 1000000 x 2:               ${load_ms} ms"
echo "fit the noise-free line:        $(( line_ms - load_ms )) ms after the load ($(grep -o 'after [0-9]* iterations' line.out))"
echo "fit the noisy line:             $(( noisy_ms - load_ms )) ms after the load ($(grep -o 'after [0-9]* iterations' noisy.out))"

grep -q '^V1            = 2$' line.out && grep -q '^V2            = 3$' line.out ||
  { echo "the noise-free line did not come back as 2 and 3:"; grep -A3 'Final value' line.out; exit 1; }
echo "noise-free line: V1 = 2, V2 = 3"
v1=$(sed -n 's/^V1 *= //p' noisy.out)
v2=$(sed -n 's/^V2 *= //p' noisy.out)
printed=$(sed -n 's/^Final value: //p' noisy.out)
rss=$(awk -v a="$v1" -v b="$v2" 'NR > 1 { e = $2 - (a + b * $1); s += e * e } END { printf "%g", s }' noisy.dat)
[ "$printed" = "$rss" ] || { echo "noisy line: final value $printed, but the residual sum of squares is $rss"; exit 1; }
echo "noisy line: V1 = $v1, V2 = $v2, final value $printed = the residual sum of squares"
