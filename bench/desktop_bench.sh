#!/usr/bin/env bash
# wpdesk as a user runs it, one whole process per command, on desktops of 1,000, 10,000 and
# 100,000 objects (or the sizes given): the median wall time (hyperfine) of open, create and
# settings on each, list per object with its peak memory (/usr/bin/time), open on the smallest
# against `wpdesk --help`, and `settings --key` against the floor of a durable write
# (bench/durable_commit.c) with the syncs each makes (strace).
# Run by hand: bench/desktop_bench.sh [SIZE...]; WPDESK=FILE measures another wpdesk.
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=("$@")
((${#sizes[@]})) || sizes=(1000 10000 100000)

source bench/need_tools.sh
need_tools hyperfine:hyperfine /usr/bin/time:time jq:jq sqlite3:sqlite3 strace:strace

scripts/install-deps
cmake --preset default >/dev/null
cmake --build --preset default --target wpdesk durable_commit >/dev/null
wpdesk="${WPDESK:-$PWD/build/default/desktop/wpdesk}" # another build's, to compare
floor="$PWD/build/default/bench/durable_commit"

work="$(mktemp -d -p "${BENCH_DIR:-$PWD/build/default}")" # on the disk the user's desktop is on
trap 'rm -rf "$work"' EXIT

quote() { printf "'%s' " "$@"; }
# median_ms NAME RUNS [hyperfine options] -- COMMAND...: the median wall time in ms.
median_ms() {
  local name=$1 runs=$2 options=()
  shift 2
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  "$@" >/dev/null # fails the script when the command does
  hyperfine -N --style none --warmup 3 --runs "$runs" "${options[@]}" \
    --export-json "$work/$name.json" "$(quote "$@")" >/dev/null
  jq -r '.results[0].median * 1000' "$work/$name.json"
}
peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
# syncs PREPARE -- COMMAND...: the syncs (fdatasync, fsync) of COMMAND, on average over 10 runs,
# each after PREPARE (a command, quoted); the log folded in now and then falls among them.
syncs() {
  local prepare=$1 total=0
  shift 2
  for _ in $(seq 1 10); do
    eval "$prepare" >/dev/null
    strace -f -c -e trace=fdatasync,fsync -o "$work/strace" "$@" >/dev/null
    total=$((total + $(awk '$NF == "fdatasync" || $NF == "fsync" { n += $4 } END { print n + 0 }' \
      "$work/strace")))
  done
  awk "BEGIN { print $total / 10 }"
}

printf '%-9s %-44s %12s %12s\n' objects command "median wall" "peak memory"
for n in "${sizes[@]}"; do
  desktop="$work/desktop-$n"
  bench/make_desktop.sh "$wpdesk" "$desktop" "$n"
  run=("$wpdesk" --desktop "$desktop")
  middle="Object $((n / 2 + 1))"
  open_cmd=("${run[@]}" open "$middle" --view running)
  create_cmd=("${run[@]}" create WPTessik "New object" --in Programs --setup EXENAME=/bin/true)
  settings_cmd=("${run[@]}" settings "$middle" --key F5)
  list_cmd=("${run[@]}" list)

  row() { printf '%-9s %-44s %9.2f ms %8s KiB\n' "$n" "$1" "$2" "$3"; }
  row "open '$middle' --view running" "$(median_ms open-$n 40 -- "${open_cmd[@]}")" \
    "$(peak_kib "${open_cmd[@]}")"
  row "create WPTessik 'New object'" \
    "$(median_ms create-$n 40 --prepare "$(quote "${run[@]}" delete "New object")" -- \
      "${create_cmd[@]}")" "$("${run[@]}" delete "New object" >/dev/null; peak_kib "${create_cmd[@]}")"
  # Each timed run changes the key: the run before it picked another.
  row "settings '$middle' --key F5" \
    "$(median_ms settings-$n 40 --prepare "$(quote "${run[@]}" settings "$middle" --key F4)" -- \
      "${settings_cmd[@]}")" "$(peak_kib "${settings_cmd[@]}")"
  list_ms=$(median_ms list-$n 10 -- "${list_cmd[@]}")
  row "list" "$list_ms" "$(peak_kib "${list_cmd[@]}")"
  printf '%-9s %-44s %9.2f us\n' "$n" "list, per object" "$(awk "BEGIN { print $list_ms * 1000 / $n }")"
done

echo
smallest="$work/desktop-${sizes[0]}"
printf '%-54s %9.2f ms\n' "wpdesk --help (the floor of open on ${sizes[0]} objects)" \
  "$(median_ms help 100 -- "$wpdesk" --help)"
settings_cmd=("$wpdesk" --desktop "$smallest" settings "Object 1" --key F7)
other_key=("$wpdesk" --desktop "$smallest" settings "Object 1" --key F6)
floor_cmd=("$floor" "$work/floor.db")
printf '%-54s %9.2f ms %4s syncs\n' "wpdesk settings 'Object 1' --key F7 (after F6)" \
  "$(median_ms settings-key 100 --prepare "$(quote "${other_key[@]}")" -- "${settings_cmd[@]}")" \
  "$(syncs "$(quote "${other_key[@]}")" -- "${settings_cmd[@]}")"
printf '%-54s %9.2f ms %4s syncs\n' "durable_commit (the floor of a durable write)" \
  "$(median_ms floor 100 -- "${floor_cmd[@]}")" "$(syncs true -- "${floor_cmd[@]}")"
