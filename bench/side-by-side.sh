#!/bin/sh
# QUORBIAN beside R and PSPP on the same data files: whole processes, best of
# three, for every task of bench/side-by-side/ (one directory a task: its
# title, our command file quorbian.cmd, the R script task.R, the PSPP syntax
# task.sps, and in `stat` how to find the statistic each prints; `rows`, when
# present, limits the task to those sizes). @DATA@ and @CSV@ stand for the
# fixed-column and the comma-separated data file.
#
# Usage: side-by-side.sh BUILD_DIR [ROWS ...]     (default 10000 100000 1000000)
# QUOR_BENCH_PEERS=0 times ours alone (for sizes the peers take too long on).
#
# A task whose command QUORBIAN does not have prints n/a for ours. The check
# column compares the statistic ours prints with R's and PSPP's, to the
# digits the less precise of the two prints (or R's with PSPP's when ours is
# n/a).
set -eu
build=$(cd "${1:-build-bench}" && pwd)
shift || true
program=$build/bin/quorbian
here=$(cd "$(dirname "$0")" && pwd)
sizes=${*:-10000 100000 1000000}
peers=${QUOR_BENCH_PEERS:-1}
if [ "$peers" = 1 ] && ! sh "$here/side-by-side/install-peers.sh"; then
  echo "R or PSPP is missing and could not be installed: timing ours alone"
  peers=0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quor-side-by-side.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

# "wall cpu": microseconds of the fastest of three runs, wall clock and
# processor time. The wall clock comes from three plain runs (perf itself
# takes some 30 ms to start, more than a small task); the processor time from
# three more under perf (its task clock; else user + system time from
# /usr/bin/time; else "?"), the steadier figure on a machine shared with
# other work. The output of the last run is left in the file named first.
best_of_3() {
  out=$1
  shift
  best= best_cpu=
  for run in 1 2 3; do
    t0=$(date +%s%N)
    "$@" > "$out" 2>&1 < /dev/null || true
    t1=$(date +%s%N)
    us=$(( (t1 - t0) / 1000 ))
    if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best=$us; fi
  done
  for run in 1 2 3; do
    if command -v perf > /dev/null 2>&1; then
      perf stat -x, -e task-clock -o cpu.txt -- "$@" > /dev/null 2>&1 < /dev/null || true
      cpu=$(awk -F, '$3 ~ /task-clock/ { printf "%d", $1 * 1000 }' cpu.txt)
    elif [ -x /usr/bin/time ]; then
      /usr/bin/time -f '%U %S' -o cpu.txt "$@" > /dev/null 2>&1 < /dev/null || true
      cpu=$(awk 'END { printf "%d", ($1 + $2) * 1000000 }' cpu.txt)
    else
      break
    fi
    if [ -n "$cpu" ] && { [ -z "$best_cpu" ] || [ "$cpu" -lt "$best_cpu" ]; }; then best_cpu=$cpu; fi
  done
  echo "$best ${best_cpu:-?}"
}

# The statistic: the first capture of the pattern named in the task's stat
# file, first match in our output, last in PSPP's; R prints "STAT value".
statistic() {
  who=$1 file=$2 task=$3
  if [ "$who" = r ]; then
    awk '$1 == "STAT" { print $2; exit }' "$file"
    return
  fi
  pattern=$(sed -n "s/^$who //p" "$task/stat")
  [ -n "$pattern" ] || return 0
  PATTERN=$pattern perl -ne '
    if (/$ENV{PATTERN}/) { $v = $1; if ($ARGV !~ /pspp/) { print "$v\n"; exit } }
    END { print "$v\n" if defined $v && $ARGV =~ /pspp/ }' "$file"
}

# "same" when the two agree to the digits the less precise one shows.
agree() {
  awk -v a="$1" -v b="$2" -v absolute="$3" 'function places(s) {
      if (s ~ /[eE]/) return -1
      return index(s, ".") ? length(s) - index(s, ".") : 0
    }
    BEGIN {
      x = a + 0; y = b + 0
      if (absolute) { if (x < 0) x = -x; if (y < 0) y = -y }
      p = places(a); q = places(b); d = p < q ? p : q
      tol = d < 0 ? 0.01 * (y < 0 ? -y : y) : 10 ^ -d
      diff = x - y; if (diff < 0) diff = -diff
      print (diff <= tol * 1.0001 ? "same" : "DIFFERS")
    }'
}

# "wall (cpu)" in seconds, from "wall cpu" in microseconds; n/a when empty.
seconds() {
  [ -n "$1" ] || { echo "n/a"; return; }
  echo "$1" | awk '{ printf "%.4f (%s)", $1 / 1e6, $2 == "?" ? "?" : sprintf("%.4f", $2 / 1e6) }'
}
# The better peer's time over ours, on the wall clock and on processor time.
ratio() {
  [ -n "$1" ] && [ -n "$2$3" ] || { echo "n/a"; return; }
  echo "$1 ${2:-x x} ${3:-x x}" | awk 'function better(a, b) { return a == "x" ? b : b == "x" ? a : (a < b ? a : b) }
    function r(peer, ours) { return (peer == "x" || peer == "?" || ours == "?") ? "?" : sprintf("%.1f", peer / (ours > 0 ? ours : 1)) }
    { printf "%sx (%sx)", r(better($3, $5), $1), r(better($4, $6), $2) }'
}

for rows in $sizes; do
  awk -v rows="$rows" -f "$here/make-data-file.awk" > "data-$rows.dat"
  awk 'BEGIN { OFS = "," } { $1 = $1; print }' "data-$rows.dat" > "data-$rows.csv"
done

echo "seconds, best of 3: wall clock (processor time); ratio: the better peer's time over ours"
printf '%-40s %8s %15s %15s %15s %13s  %s\n' task rows ours R PSPP ratio check
for task in "$here"/side-by-side/*/; do
  task=${task%/}
  title=$(cat "$task/title")
  for rows in $sizes; do
    if [ -f "$task/rows" ] && ! grep -qx "$rows" "$task/rows"; then continue; fi
    for f in quorbian.cmd task.R task.sps; do
      sed -e "s|@DATA@|data-$rows.dat|g" -e "s|@CSV@|data-$rows.csv|g" "$task/$f" > "$f"
    done
    ours=$(best_of_3 ours.out "$program" quorbian.cmd /I)
    if grep -q 'Error: unknown command' ours.out; then ours=; fi
    r= pspp=
    if [ "$peers" = 1 ]; then
      r=$(best_of_3 r.out Rscript task.R)
      pspp=$(best_of_3 pspp.out pspp -o pspp.csv task.sps)
      cp pspp.out pspp-log.txt
      mv pspp.csv pspp.out 2> /dev/null || : > pspp.out
    fi
    ratio=$(ratio "$ours" "$r" "$pspp")
    check=
    if [ -s "$task/stat" ] && [ "$peers" = 1 ]; then
      absolute=0
      grep -qx abs "$task/stat" && absolute=1
      so=$( [ -n "$ours" ] && statistic quorbian ours.out "$task" || true)
      sr=$(statistic r r.out "$task")
      sp=$(statistic pspp pspp.out "$task")
      base=$so who=ours
      [ -n "$base" ] || { base=$sr who=R; sr=; }
      for other in "R:$sr" "PSPP:$sp"; do
        name=${other%%:*} value=${other#*:}
        [ -n "$base" ] && [ -n "$value" ] || continue
        check="$check $who/$name $(agree "$base" "$value" "$absolute") ($base, $value);"
      done
    fi
    printf '%-40s %8s %15s %15s %15s %13s %s\n' "$title" "$rows" "$(seconds "$ours")" "$(seconds "$r")" \
      "$(seconds "$pspp")" "$ratio" "$check"
  done
done
