#!/bin/sh
# Running out of memory never aborts, and nothing printed is lost.
# Plan: both programs run under a sweep of address-space limits (ulimit -v),
# from the smallest under which they start to above what the job needs.
#   QUORBIAN runs a command file that loads 400,000 rows, sorts, derives, runs
#   Basics and echoes a last line. No run may die of a signal or abort (status
#   0 or 1, nothing on standard error); a run with an error has error 9 as its
#   first error (later ones follow from it, such as a column missing after a
#   load that failed); every transcript ends with the last command's output.
#   QUORPLOT draws a 2000-row graph in bitmap mode: each run writes its bitmap
#   (status 0) or ends through its fatal path with an out-of-memory message
#   (status 1).
# Both sweeps must include runs that fail and runs that complete.
# Usage: out-of-memory.sh path/to/quorbian path/to/quorplot
# (not under AddressSanitizer, which needs far more address space)
set -u
abs() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
quorbian=$(abs "$1")
quorplot=$(abs "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failed=0
errors=0   # of the sweep under way: five end it
fail() { echo "FAIL: $*"; failed=1; errors=$((errors + 1)); }

# Runs the command under a limit of $1 KB of address space; its output in
# out.txt and err.txt, its status in $status.
run_limited() {
  # (the shell's own notice of a run killed by a signal is not wanted)
  limited "$@" 2> /dev/null
  status=$?
}
limited() {
  (ulimit -v "$1" && shift && exec "$@") < /dev/null > out.txt 2> err.txt
}

# Below some limit the program's own code never runs: the kernel cannot map
# it (the exec fails past its point of no return and the process dies of
# SIGSEGV, status 139, before writing anything), the dynamic loader cannot
# map a library (status 127), or a library's constructor gives up (GLib,
# which the terminal display's library brings, aborts when malloc fails
# before main). Each program says how a run shows that its code ran
# (reached_quorbian, reached_quorplot, on the run just made).
# Sets $start to the smallest limit, to $1 KB, under which the program's code
# runs: found in steps of 1 MB, then in steps of $1 KB below that.
find_start() {
  fine=$1
  reached=$2
  shift 2
  start=1024
  while run_limited "$start" "$@"; ! "$reached"; do
    start=$((start + 1024))
    [ "$start" -gt 262144 ] && { echo "FAIL: $1 does not start under 256 MB"; exit 1; }
  done
  kb=$((start - 1024 + fine))
  while [ "$kb" -lt "$start" ]; do
    run_limited "$kb" "$@"
    "$reached" && { start=$kb; return; }
    kb=$((kb + fine))
  done
}

# ---------------------------------------------------------------- QUORBIAN

awk -v rows=400000 -f "$root/bench/make-data-file.awk" > big.dat
cat > job.cmd <<'EOF'
Data big.dat
Sort C4
Derive C5 C1 * 2 + C2
Basics C3
Echo end of the job
EOF

# QUORBIAN's first check refuses a start without room for the C++ runtime's
# reserve for exceptions: under such a limit its code runs only to say so.
reached_quorbian() {
  [ "$status" -ne 127 ] && ! { [ "$status" -eq 139 ] && [ ! -s out.txt ] && [ ! -s err.txt ]; } &&
    ! grep -q '^QUORBIAN: not enough memory to start$' err.txt
}
find_start 1024 reached_quorbian "$quorbian" job.cmd /I
errors=0
failing=0
complete=0
in_a_row=0
kb=$start
# Every MB until four limits in a row let the whole job complete (about
# 29 MB are enough; some 25 limits below that run out).
while [ "$in_a_row" -lt 4 ] && [ "$errors" -lt 5 ]; do
  [ "$kb" -gt $((start + 262144)) ] && { fail "QUORBIAN: the job does not complete under 256 MB more"; break; }
  run_limited "$kb" "$quorbian" job.cmd /I
  what="QUORBIAN under $kb KB"
  if [ "$status" -gt 1 ] || [ -s err.txt ]; then
    fail "$what: status $status, standard error: $(head -c 300 err.txt)"
  fi
  first_error=$(grep -m 1 '^Error: ' out.txt)
  if [ -n "$first_error" ]; then
    failing=$((failing + 1))
    in_a_row=0
    case $first_error in
      "Error: out of heap memory"*) ;;
      *) fail "$what: the first error is not error 9: $first_error" ;;
    esac
  elif [ "$status" -eq 0 ] && grep -q '^Total of 400000 valid rows' out.txt && grep -q '^Mean = ' out.txt; then
    complete=$((complete + 1))
    in_a_row=$((in_a_row + 1))
  else
    fail "$what: no error reported, yet the job did not complete (status $status)"
  fi
  # After the Echo come only the prompts of the end of the command file.
  last=$(grep -v -e '^Select command -  $' -e '^$' out.txt | tail -n 1)
  [ "$last" = " end of the job" ] || fail "$what: the transcript ends with \"$last\""
  kb=$((kb + 1024))
done
[ "$failing" -gt 0 ] || fail "QUORBIAN: no limit made the job run out of memory"
[ "$complete" -gt 0 ] || fail "QUORBIAN: no limit let the job complete"
echo "QUORBIAN from $start KB: $failing runs out of memory, $complete complete"

# ---------------------------------------------------------------- QUORPLOT

awk 'BEGIN {
  srand(12345)
  print "PARMS:V"; print "TITLE:Memory"; print "TITLEG:Columns"
  for (c = 1; c <= 8; c++) print "TITLEG:C" c
  for (r = 1; r <= 2000; r++) {
    line = ""
    for (c = 1; c <= 8; c++) line = line (c > 1 ? "," : "") sprintf("%.2f", rand() * 100)
    print line (r <= 100 ? ":R" r : "")
  }
}' > big.graph

export FG_DISPLAY=RAM
# QUORPLOT's code ran when it drew the graph or ended through its fatal path.
reached_quorplot() {
  [ "$status" -eq 0 ] || { [ "$status" -eq 1 ] && [ "$(head -n 1 out.txt)" = "Fatal error in QUORPLOT" ]; }
}
find_start 64 reached_quorplot "$quorplot" big.graph big.msp
errors=0
failing=0
complete=0
in_a_row=0
kb=$start
# QUORPLOT needs little beyond its libraries: steps of 64 KB until eight in a
# row have drawn the graph.
while [ "$in_a_row" -lt 8 ] && [ "$errors" -lt 5 ]; do
  [ "$kb" -gt $((start + 65536)) ] && { fail "QUORPLOT: the drawing does not complete under 64 MB more"; break; }
  rm -f big.msp
  run_limited "$kb" "$quorplot" big.graph big.msp
  what="QUORPLOT under $kb KB"
  if [ "$status" -eq 0 ] && [ -s big.msp ] && [ ! -s err.txt ]; then
    complete=$((complete + 1))
    in_a_row=$((in_a_row + 1))
  elif [ "$status" -eq 1 ] && [ "$(head -n 1 out.txt)" = "Fatal error in QUORPLOT" ] && sed -n '3,$p' out.txt | grep -qi 'out of memory' && [ ! -s err.txt ]; then
    failing=$((failing + 1))
    in_a_row=0
  else
    fail "$what: status $status, output: $(head -c 200 out.txt) $(head -c 300 err.txt)"
  fi
  kb=$((kb + 64))
done
[ "$failing" -gt 0 ] || fail "QUORPLOT: no limit made the drawing run out of memory"
[ "$complete" -gt 0 ] || fail "QUORPLOT: no limit let the drawing complete"
echo "QUORPLOT from $start KB: $failing runs out of memory, $complete complete"

exit $failed
