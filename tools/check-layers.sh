#!/bin/sh
# Checks that each folder includes only from itself and the folders below it,
# so that the folder graph has no cycle. A new folder, or a new use of a lower
# one, is added here; a use of a higher folder is a mistake in the layering.
# Usage: tools/check-layers.sh [source root]; prints each offending include
# and exits 1 if there is one.
cd "${1:-$(dirname "$0")/..}" || exit 2

# folder: the folders it may include from (tests/support is test support,
# usable by any folder's tests).
allowed() {
  case $1 in
    fileio|console|probability|session) echo "" ;;
    gfx)         echo "fileio" ;;
    express)     echo "probability" ;;
    sheet_model) echo "session" ;;
    matrix)      echo "sheet_model session" ;;
    ranking)     echo "sheet_model session probability" ;;
    expr)        echo "express probability session sheet_model ranking" ;;
    sheet)       echo "console expr express probability session sheet_model ranking fileio" ;;
    graphfile)   echo "express probability fileio" ;;
    stats)       echo "sheet expr express probability session sheet_model matrix ranking graphfile" ;;
    shell)       echo "console stats sheet expr express probability session sheet_model matrix ranking graphfile" ;;
    plot)        echo "gfx graphfile express probability fileio" ;;
    apps)        echo "shell plot" ;;
    *)           echo "?" ;;
  esac
}

# The folders from the bottom up: a folder may use only folders before it, so
# the table above cannot hold a cycle either.
order="fileio probability console session gfx express sheet_model matrix ranking expr sheet graphfile stats shell plot apps"

check() {
below=""
for dir in $order; do
  for used in $(allowed "$dir"); do
    case " $below " in *" $used "*) ;; *) echo "layer table: $dir/ may use $used/, which is not below it in the order" ;; esac
  done
  below="$below $dir"
done

for dir in */; do
  dir=${dir%/}
  case $dir in build*|docs|tests|tools|cmake|bench) continue ;; esac
  ok=$(allowed "$dir")
  if [ "$ok" = "?" ]; then
    [ -n "$(find "$dir" -name '*.cpp' -o -name '*.h' | head -n 1)" ] &&
      echo "$dir: not in the layer table of tools/check-layers.sh"
    continue
  fi
  grep -rHo --include='*.cpp' --include='*.h' --include='*.inc' '^#include "[a-z_]*/' "$dir" |
  sed 's/:#include "/ /; s#/$##' | sort -u |
  while read -r f used; do
    [ "$used" = "$dir" ] && continue
    [ "$used" = tests ] && continue
    case " $ok " in *" $used "*) continue ;; esac
    echo "$f includes $used/, which is not below $dir/"
  done
done
}

found=$(check)
[ -z "$found" ] && exit 0
printf '%s\n' "$found"
exit 1
