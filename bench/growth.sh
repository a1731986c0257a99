#!/bin/sh
# How the cost of each of our commands grows with the rows: the side-by-side
# tasks at 100,000, 1,000,000 and 10,000,000 rows, ours alone (the peers
# would take minutes a run at ten million).
# Usage: growth.sh BUILD_DIR
exec env QUOR_BENCH_PEERS=0 sh "$(dirname "$0")/side-by-side.sh" "${1:-build-bench}" 100000 1000000 10000000
