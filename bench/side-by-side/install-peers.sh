#!/bin/sh
# Installs the two programs the side-by-side benchmark compares us with, R
# (Debian r-base-core) and PSPP (Debian pspp), when they are missing. Only the
# benchmark needs them. As root it installs them; otherwise it prints the
# command to run and fails.
set -e
missing=
command -v Rscript > /dev/null 2>&1 || missing="$missing r-base-core"
command -v pspp > /dev/null 2>&1 || missing="$missing pspp"
[ -z "$missing" ] && exit 0
if [ "$(id -u)" != 0 ]; then
  echo "side-by-side benchmark: run as root: apt-get install -y$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get install -y --no-install-recommends $missing > /dev/null 2>&1 ||
  { apt-get update > /dev/null && apt-get install -y --no-install-recommends $missing > /dev/null; }
