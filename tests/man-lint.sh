#!/bin/sh
# The manual pages render without a warning: groff -ww and mandoc -T lint,
# each where it is installed; skipped (77) when neither is.
# Usage: man-lint.sh PAGE...
have=0
failed=0
for page in "$@"; do
  if command -v groff > /dev/null; then
    have=1
    out=$(groff -ww -man -z "$page" 2>&1)
    [ -z "$out" ] || { echo "groff -ww -man $page:"; echo "$out"; failed=1; }
  fi
  if command -v mandoc > /dev/null; then
    have=1
    mandoc -T lint "$page" || failed=1
  fi
done
[ $have = 1 ] || { echo "neither groff nor mandoc is installed"; exit 77; }
exit $failed
