#!/bin/sh
# Data load and Data save of a worksheet of 1,000,000 rows by 5 columns.
# Usage: data_file_1m.sh build-directory
set -e
build=$(cd "${1:-build-bench}" && pwd)
program=$build/bin/quorbian
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quor-bench-data.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

awk -v rows=1000000 -f "$here/make-data-file.awk" > big.dat
printf 'Data big.dat\n' > load.cmd
printf 'Data big.dat\nData save out.dat\n' > save.cmd

now() { date +%s%N; }
t0=$(now)
"$program" load.cmd /I < /dev/null > load.out
t1=$(now)
"$program" save.cmd /I < /dev/null > save.out
t2=$(now)

load_ms=$(( (t1 - t0) / 1000000 ))
both_ms=$(( (t2 - t1) / 1000000 ))
echo "load 1000000 x 5:        ${load_ms} ms"
echo "load and save again:     ${both_ms} ms (save about $(( both_ms - load_ms )) ms)"
grep -q 'Total of 1000000 valid rows' load.out || { echo "load did not read every row"; exit 1; }
cmp -s big.dat out.dat || { echo "the saved file differs from the loaded one"; exit 1; }
echo "saved file identical to the loaded one"
