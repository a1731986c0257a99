#!/bin/sh
# Makes the command fuzzer's seeds and fixtures from the end-to-end cases.
# Usage: tools/fuzz-seeds.sh tests/e2e seed-dir fixture-dir
# Each case gives one seed: its job.cmd, and when it reads the keyboard or
# runs without /I, a NUL and then its standard input (the fuzz target's
# keyboard). Every other file of a case (data files, sub-command files) goes
# into the fixture directory, which the fuzz target copies into its working
# directory before each run.
set -e
cases=$1 seeds=$2 fixtures=$3
rm -rf "$seeds" "$fixtures"
mkdir -p "$seeds" "$fixtures"
for dir in "$cases"/*/; do
  name=$(basename "$dir")
  args="job.cmd /I"
  [ -f "$dir/args" ] && args=$(cat "$dir/args")
  keyboard=no
  [ -f "$dir/stdin" ] && keyboard=yes
  echo "$args" | grep -qi '/I' || keyboard=yes
  if [ $keyboard = yes ]; then
    { [ -f "$dir/job.cmd" ] && cat "$dir/job.cmd"; printf '\0'; [ -f "$dir/stdin" ] && cat "$dir/stdin"; true; } > "$seeds/$name"
  elif [ -f "$dir/job.cmd" ]; then
    cp "$dir/job.cmd" "$seeds/$name"
  fi
  for f in "$dir"*; do
    case $(basename "$f") in
      job.cmd|args|stdin|status|expect) ;;
      *) [ -f "$f" ] && cp "$f" "$fixtures/" ;;
    esac
  done
done
