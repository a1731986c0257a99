#!/bin/sh
# Runs one end-to-end case: tests/e2e/<case>/ holds the files of the run
# (job.cmd and any fixtures), optional `args` (the arguments, default
# "job.cmd /I"), optional `stdin` (default: nothing), optional `status` (the
# expected exit status, default 0) and expect/ (files that must exist after
# the run with exactly these bytes; expect/stdout is what the program wrote to
# standard output). The run happens in a fresh temporary directory.
# Usage: run-e2e.sh path/to/quorbian path/to/case-directory
# With QUOR_E2E_UPDATE=1 the files named in expect/ are overwritten with what
# the run produced (review them before committing).
set -u
program=$1
case_dir=$2
name=$(basename "$case_dir")
case $program in /*) ;; *) program="$PWD/$program" ;; esac
case $case_dir in /*) ;; *) case_dir="$PWD/$case_dir" ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/quor-e2e-$name.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT INT TERM
mkdir "$work/run"
for f in "$case_dir"/*; do
  case $(basename "$f") in
    expect|args|stdin|status) ;;
    *) cp -R "$f" "$work/run/" ;;
  esac
done

args="job.cmd /I"
[ -f "$case_dir/args" ] && args=$(cat "$case_dir/args")
input=/dev/null
[ -f "$case_dir/stdin" ] && input="$case_dir/stdin"
want_status=0
[ -f "$case_dir/status" ] && want_status=$(cat "$case_dir/status")

# shellcheck disable=SC2086  # args is a list of words
(cd "$work/run" && exec "$program" $args) < "$input" > "$work/stdout" 2> "$work/stderr"
status=$?

failed=0
if [ "$status" != "$want_status" ]; then
  echo "FAIL $name: exit status $status, expected $want_status"
  failed=1
fi
for want in "$case_dir"/expect/*; do
  [ -e "$want" ] || continue
  file=$(basename "$want")
  if [ "$file" = stdout ]; then got="$work/stdout"; else got="$work/run/$file"; fi
  if [ "${QUOR_E2E_UPDATE:-}" = 1 ] && [ -f "$got" ]; then cp "$got" "$want"; fi
  if [ ! -f "$got" ]; then
    echo "FAIL $name: $file was not written"
    failed=1
  elif ! cmp -s "$want" "$got"; then
    echo "FAIL $name: $file differs (- expected, + got):"
    diff -u "$want" "$got" | sed 1,2d | head -60
    failed=1
  fi
done
if [ -s "$work/stderr" ]; then
  echo "--- standard error:"
  head -40 "$work/stderr"
fi
exit $failed
