#!/bin/sh
# Removes what "make install PREFIX=..." put under PREFIX (the install rules
# are in apps/CMakeLists.txt): the two programs, the manual pages, and
# share/doc/quorbian with the manual and the examples. Folders that other
# packages share are left.
# Usage: tools/uninstall.sh PREFIX
set -eu
[ $# = 1 ] && [ -n "$1" ] || { echo "usage: $0 PREFIX" >&2; exit 2; }
prefix=$1
for f in bin/quorbian bin/quorplot share/man/man1/quorbian.1 share/man/man1/quorplot.1; do
  if [ -e "$prefix/$f" ]; then
    rm -f "$prefix/$f"
    echo "Removed $prefix/$f"
  fi
done
if [ -d "$prefix/share/doc/quorbian" ]; then
  rm -rf "$prefix/share/doc/quorbian"
  echo "Removed $prefix/share/doc/quorbian"
fi
