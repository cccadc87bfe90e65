#!/usr/bin/env bash
# Opening the folder window of a desktop of 5,000 objects (or COUNT), as `run` opens it: read,
# made, filled and painted once (bench/folder_open_bench.cpp). Run by hand:
# bench/folder_open_bench.sh [COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-5000}

source bench/need_tools.sh
need_tools sqlite3:sqlite3

scripts/install-deps
cmake --preset default >/dev/null
cmake --build --preset default --target wpdesk folder_open_bench >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bench/make_desktop.sh "$PWD/build/default/desktop/wpdesk" "$work/desktop" "$count"
WPBENCH_DESKTOP="$work/desktop" build/default/bench/folder_open_bench --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true
