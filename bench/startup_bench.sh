#!/usr/bin/env bash
# wpdesk's start-up against its floors, in CPU time (user + system), each pair run by turns and
# compared by medians (interleaved_cpu.cpp): `wpdesk --help` against a C++ program that prints a
# line; `open` of an object in a desktop of 1,000 objects (its default view, which starts
# /bin/true in the background, and its settings view, which starts nothing) against a C++
# program that opens the desktop's file read-only and reads that object's row. Then the
# libraries wpdesk, the floor and the screen module load.
# Run by hand: bench/startup_bench.sh [RUNS] (default 400); WPDESK=FILE measures another wpdesk.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-400}

source bench/need_tools.sh
need_tools sqlite3:sqlite3

scripts/install-deps
cmake --preset default >/dev/null
cmake --build --preset default --target wpdesk interleaved_cpu print_line_floor read_row_floor \
  >/dev/null
bin=$PWD/build/default/bench
wpdesk="${WPDESK:-$PWD/build/default/desktop/wpdesk}"

work="$(mktemp -d -p "${BENCH_DIR:-$PWD/build/default}")" # on the disk the user's desktop is on
trap 'rm -rf "$work"' EXIT
bench/make_desktop.sh "$wpdesk" "$work/desktop" 1000
object="Object 501"

"$bin/interleaved_cpu" "$runs" "wpdesk --help" "print_line_floor" \
  -- "$wpdesk" --help -- "$bin/print_line_floor"
echo
"$bin/interleaved_cpu" "$runs" "wpdesk open '$object'" "read_row_floor" \
  -- "$wpdesk" --desktop "$work/desktop" open "$object" \
  -- "$bin/read_row_floor" "$work/desktop/desktop.db" "$object"
echo
"$bin/interleaved_cpu" "$runs" "wpdesk open '$object' --view settings" "read_row_floor" \
  -- "$wpdesk" --desktop "$work/desktop" open "$object" --view settings \
  -- "$bin/read_row_floor" "$work/desktop/desktop.db" "$object"
echo
printf '%-44s %3d\n' "libraries of wpdesk (ldd | wc -l)" "$(ldd "$wpdesk" | wc -l)"
printf '%-44s %3d\n' "libraries of print_line_floor" "$(ldd "$bin/print_line_floor" | wc -l)"
screen_module="$(dirname "$wpdesk")/wpdesk-screen.so"
if [ -f "$screen_module" ]; then
  printf '%-44s %3d\n' "libraries of wpdesk-screen.so" "$(ldd "$screen_module" | wc -l)"
fi
