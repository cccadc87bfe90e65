#!/usr/bin/env bash
# Peak memory of `wpdesk run` on a desktop of 1,000 objects (or COUNT): the desktop window up,
# the "Programs" window with every object opened by a double-click, then SIGTERM. Measured with
# /usr/bin/time (maximum resident set size) on a private Xvfb, driven with xdotool.
# Run by hand: bench/run_memory.sh [COUNT]; WPDESK=FILE measures another wpdesk.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-1000}

source bench/need_tools.sh
need_tools /usr/bin/time:time sqlite3:sqlite3 xdotool:xdotool xwininfo:x11-utils

scripts/install-deps
cmake --preset default >/dev/null
cmake --build --preset default --target wpdesk >/dev/null
wpdesk="${WPDESK:-$PWD/build/default/desktop/wpdesk}"

work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
bench/make_desktop.sh "$wpdesk" "$work/desktop" "$count"

# A display of our own: Xvfb names the number it took on the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 1 200); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"

# waits_for TITLE: polls (10 s at most) until a window of that name is on the screen.
waits_for() {
  for _ in $(seq 1 200); do
    xwininfo -root -tree 2>/dev/null | grep -q "\"$1\"" && return 0
    sleep 0.05
  done
  echo "$0: no window \"$1\" appeared" >&2
  return 1
}

# The screen writes what it paints in each window to a file of its own here.
mkdir "$work/lists"
WPSCREEN_DISPLAY_LISTS="$work/lists" /usr/bin/time -f %M -o "$work/peak" \
  "$wpdesk" --desktop "$work/desktop" run &
timed=$!
waits_for Desktop
# The record "Programs" where the desktop window's display list says it is.
desktop=$(xdotool search --name '^Desktop$' | head -n 1)
read -r x y < <(cat "$work"/lists/* |
  awk -F'\t' '$1 ~ /record$/ && $11 == "Programs" { print $3 + int($5 / 2), $4 + int($6 / 2); exit }')
xdotool mousemove --window "$desktop" "$x" "$y" click --repeat 2 --delay 40 1
waits_for Programs
kill -TERM "$(pgrep -P "$timed")"
wait "$timed"
peak=$(tail -n 1 "$work/peak")
echo "wpdesk run, $count objects, \"Programs\" open: peak resident memory $((peak / 1024)) MiB" \
  "($peak KiB; goal 32 MiB)"
