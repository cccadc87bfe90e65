#!/usr/bin/env bash
# wpdesk as a user runs it, one whole process per command, on a desktop of 1,000 objects:
# `open OBJECT --view running` (its program is /bin/true) against `wpdesk --help` as the floor.
# Reports the median wall time (hyperfine) and the peak memory (/usr/bin/time) of both.
# Run by hand: bench/desktop_bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v hyperfine >/dev/null || missing+=(hyperfine)
[ -x /usr/bin/time ] || missing+=(time)
command -v jq >/dev/null || missing+=(jq)
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

scripts/install-deps
cmake --preset default >/dev/null
cmake --build --preset default --target wpdesk >/dev/null
wpdesk="$PWD/build/default/desktop/wpdesk"

desktop="$(mktemp -d)"
trap 'rm -rf "$desktop"' EXIT
for i in $(seq 1 1000); do
  echo "create WPTessik \"Object $i\" --in Programs --setup EXENAME=/bin/true"
done | "$wpdesk" --desktop "$desktop" shell >/dev/null

open_cmd=("$wpdesk" --desktop "$desktop" open "Object 500" --view running)
help_cmd=("$wpdesk" --help)
"${open_cmd[@]}" >/dev/null # fails the script when the command does

quote() { printf "'%s' " "$@"; }
hyperfine -N --style none --warmup 10 --runs 200 --export-json "$desktop/times.json" \
  --command-name open "$(quote "${open_cmd[@]}")" \
  --command-name help "$(quote "${help_cmd[@]}")" >/dev/null

peak_kib() {
  local peak=0 kib
  for _ in $(seq 1 20); do
    kib=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1)
    ((kib > peak)) && peak=$kib
  done
  echo "$peak"
}

median_ms() { jq -r ".results[] | select(.command == \"$1\") | .median * 1000" "$desktop/times.json"; }

printf '%-44s %12s %14s\n' "command (1,000 objects on the desktop)" "median wall" "peak memory"
printf '%-44s %9.2f ms %10s KiB\n' "wpdesk open 'Object 500' --view running" \
  "$(median_ms open)" "$(peak_kib "${open_cmd[@]}")"
printf '%-44s %9.2f ms %10s KiB\n' "wpdesk --help (floor)" \
  "$(median_ms help)" "$(peak_kib "${help_cmd[@]}")"
echo "targets for open: median at most 25 ms, peak at most 16384 KiB"
