#!/bin/sh
# Saves onto a disk that fills up part-way never destroy the file they replace.
# Plan: on a small tmpfs (mounted here; this needs root, else the test is
# skipped with status 77), a good data file, a good graph file and a good MSP
# bitmap are each overwritten while the disk has less room than the new file
# needs. Each save must report its error, leave the old file byte for byte as
# it was, and leave no temporary file behind.
# Usage: full-disk.sh path/to/quorbian path/to/quorplot
set -u
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
quorbian=$(abs "$1")
quorplot=$(abs "$2")
dir=$(mktemp -d)
disk=$dir/disk
mkdir "$disk"
if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=128k tmpfs "$disk" 2>/dev/null; then
  rmdir "$disk" "$dir"
  echo "SKIP: mounting a small tmpfs needs root"
  exit 77
fi
trap 'umount "$disk"; [ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Leaves about 8 KB free on the disk.
fill_disk() {
  rm -f "$disk/filler"
  free=$(df -B1 --output=avail "$disk" | tail -n 1)
  [ "$free" -gt 8192 ] && head -c $((free - 8192)) /dev/zero > "$disk/filler"
}
# The disk holds exactly the files named (besides the filler).
only_files() {
  have=$(cd "$disk" && ls -A | grep -v '^filler$' | tr '\n' ' ')
  [ "$have" = "$* " ] || fail "the disk holds: $have (expected: $*)"
}

# Two columns of 2000 rows: a data file of about 26 KB, and a graph file of
# about 30 KB written by Regress G.
awk 'BEGIN { print "X Y"; for (i = 1; i <= 2000; i++) printf "%d %d.5\n", i, 3 * i + i % 7 }' > big.dat
printf 'X Y\n1 2\n2 4\n3 7\n' > small.dat

# The good files: a small data file and graph file, and an MSP.
cat > good.cmd <<CMD
Data small.dat
Data save disk/old.dat
Regress Gdisk/old.gr X Y
Quit
y
CMD
"$quorbian" good.cmd /I < /dev/null > good.txt 2>&1 || fail "writing the good files: $(cat good.txt)"
FG_DISPLAY=RAM "$quorplot" "$disk/old.gr" "$disk/old.msp" < /dev/null > /dev/null 2>&1 || fail "the good MSP"
for f in old.dat old.gr old.msp; do cp "$disk/$f" "$f.before"; done

fill_disk
cat > full.cmd <<CMD
Data big.dat
Data save disk/old.dat
Regress Gdisk/old.gr X Y
Quit
y
CMD
"$quorbian" full.cmd /I < /dev/null > full.txt 2>&1
grep -q 'writing DATA file' full.txt || fail "Data save did not report the full disk: $(cat full.txt)"
grep -q 'writing GRAPH file' full.txt || fail "Regress G did not report the full disk: $(cat full.txt)"

# The MSP (31 KB) does not fit in what is left.
fill_disk
FG_DISPLAY=RAM "$quorplot" "$dir/old.gr.before" "$disk/old.msp" < /dev/null > msp.txt 2>&1 &&
  fail "the MSP save onto a full disk succeeded"
grep -q 'Error writing' msp.txt || fail "the MSP save did not report the error: $(cat msp.txt)"

for f in old.dat old.gr old.msp; do
  cmp "$f.before" "$disk/$f" || fail "$f changed"
done
only_files old.dat old.gr old.msp
[ "$failed" -eq 0 ] && echo "full-disk: all checks passed"
exit "$failed"
