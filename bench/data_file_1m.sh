#!/bin/sh
# Data load and Data save of a worksheet of 1,000,000 rows by 5 columns, as
# fixed columns and as CSV, with the memory the load takes.
# Usage: data_file_1m.sh build-directory
set -e
build=$(cd "${1:-build-bench}" && pwd)
program=$build/bin/quorbian
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quor-bench-data.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

awk -v rows=1000000 -f "$here/make-data-file.awk" > big.dat
awk 'BEGIN { OFS = "," } { $1 = $1; print }' big.dat > big.csv
printf 'Echo\n' > start.cmd
printf 'Data big.dat\n' > load.cmd
printf 'Data big.csv\n' > load-csv.cmd
printf 'Data big.dat\nData save out.dat\n' > save.cmd
printf 'Data big.dat\nData save out.csv\n' > save-csv.cmd

now() { date +%s%N; }
ms() { t0=$(now); "$program" "$1" /I < /dev/null > "${1%.cmd}.out"; t1=$(now); echo $(( (t1 - t0) / 1000000 )); }
load_ms=$(ms load.cmd)
csv_ms=$(ms load-csv.cmd)
both_ms=$(ms save.cmd)
both_csv_ms=$(ms save-csv.cmd)
echo "load 1000000 x 5:        ${load_ms} ms"
echo "load the same as CSV:    ${csv_ms} ms"
echo "load and save again:     ${both_ms} ms (save about $(( both_ms - load_ms )) ms)"
echo "load and save as CSV:    ${both_csv_ms} ms (save about $(( both_csv_ms - load_ms )) ms)"
if [ -x /usr/bin/time ]; then
  base=$(/usr/bin/time -f %M "$program" start.cmd /I < /dev/null 2>&1 > /dev/null | tail -1)
  peak=$(/usr/bin/time -f %M "$program" load.cmd /I < /dev/null 2>&1 > /dev/null | tail -1)
  echo "memory of the load:      $(( (peak - base) / 1024 )) MiB (peak resident size over that of start and exit)"
fi
grep -q 'Total of 1000000 valid rows' load.out || { echo "load did not read every row"; exit 1; }
grep -q 'Total of 1000000 valid rows' load-csv.out || { echo "CSV load did not read every row"; exit 1; }
cmp -s big.dat out.dat || { echo "the saved file differs from the loaded one"; exit 1; }
cmp -s big.csv out.csv || { echo "the saved CSV differs from the one made from the data file"; exit 1; }
echo "saved files identical to the loaded ones"
