#!/bin/sh
# make install PREFIX=... and make uninstall, as a user runs them: installs
# the build into a fresh prefix (cmake --install, which make install runs),
# reads the manual page there with man, runs the tour from the installed
# examples and saves its graph with the installed quorplot, then uninstalls
# (tools/uninstall.sh, which make uninstall runs) and finds nothing left.
# Usage: install-test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quor-install.XXXXXX") || exit 2
trap 'rm -rf "$tmp"' EXIT INT TERM
prefix=$tmp/prefix
failed=0
fail() { echo "FAIL: $*"; failed=1; }

cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" || { cat "$tmp/install.log"; exit 1; }
for f in bin/quorbian bin/quorplot share/doc/quorbian/QUORBIAN.DOC share/doc/quorbian/examples/tour.cmd \
         share/doc/quorbian/examples/trial.dat share/man/man1/quorbian.1 share/man/man1/quorplot.1; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done

if command -v man > /dev/null; then
  for page in quorbian quorplot; do
    MANPATH=$prefix/share/man MANWIDTH=80 man -P cat "$page" > "$tmp/$page.txt" 2> "$tmp/man.err"
    grep -q "^NAME" "$tmp/$page.txt" && grep -q "$page -" "$tmp/$page.txt" ||
      fail "man $page: $(head -3 "$tmp/man.err" "$tmp/$page.txt")"
  done
else
  echo "man is not installed: the pages are not read"
fi

mkdir "$tmp/user"
cp -R "$prefix/share/doc/quorbian/examples" "$tmp/user/"
(cd "$tmp/user" && PATH=$prefix/bin:$PATH quorbian examples/tour.cmd /I < /dev/null > tour.txt 2>&1) ||
  fail "the tour ended with status $?: $(grep Error "$tmp/user/tour.txt" | head -3)"
grep -q "Regression of C5 on C3" "$tmp/user/tour.txt" || fail "the tour's transcript lacks the regression"
(cd "$tmp/user" && PATH=$prefix/bin:$PATH quorplot GRAPH.ME tour.png < /dev/null > /dev/null 2>&1) ||
  fail "quorplot GRAPH.ME tour.png ended with status $?"
[ -s "$tmp/user/tour.png" ] || fail "tour.png was not written"
"$prefix/bin/quorbian" --version | grep -q "^QUORBIAN v" || fail "quorbian --version"

sh "$source/tools/uninstall.sh" "$prefix" > /dev/null || fail "uninstall ended with status $?"
left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "left after uninstall: $left"
exit $failed
