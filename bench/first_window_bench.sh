#!/usr/bin/env bash
# `wpdesk run` from process start to its first window mapped, on an Xvfb of its own, on a desktop
# of 50 objects (or COUNT) (run_first_window.cpp). Goal: within 50 ms.
# Run by hand: bench/first_window_bench.sh [RUNS] [COUNT] (default 50 runs); WPDESK=FILE measures
# another wpdesk.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-50}
count=${2:-50}

source bench/need_tools.sh
need_tools sqlite3:sqlite3

scripts/install-deps
cmake --preset default >/dev/null
cmake --build --preset default --target wpdesk run_first_window >/dev/null
wpdesk="${WPDESK:-$PWD/build/default/desktop/wpdesk}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bench/make_desktop.sh "$wpdesk" "$work/desktop" "$count"
HOME="$work" build/default/bench/run_first_window "$runs" "$wpdesk" "$work/desktop"
