#!/bin/sh
# Runs every benchmark binary of an optimised build, then every whole-program
# benchmark script in bench/ (each gets the build directory as its argument).
set -e
dir=${1:-build-bench}
for b in "$dir"/bench/*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
for s in bench/*.sh; do
  [ -f "$s" ] || continue
  echo "== $s"
  sh "$s" "$dir"
done
