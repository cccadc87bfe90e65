#!/usr/bin/env bash
# Makes desktop.db, the small desktop of layout 1 kept here for the upgrade tests, with a wpdesk
# that writes layout 1: objects in three folders with programs, parameters and both options,
# an object deleted between others (a gap in the ids), a folder of its own and the key F7.
# Usage: tests/desktop/layout1/make_desktop.sh WPDESK
set -euo pipefail
(($# == 1)) || { echo "usage: $0 WPDESK" >&2; exit 2; }
wpdesk=$1 here=$(cd "$(dirname "$0")" && pwd)
command -v sqlite3 >/dev/null || { echo "$0: needs sqlite3 (Debian package sqlite3)" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
w() { "$wpdesk" --desktop "$dir" "$@" >/dev/null; }

w init
w folder Games
w create WPTessik Clock --in Programs --setup "EXENAME=/usr/bin/xclock;PARAMETERS=-digital"
w create WPTessik Editor --setup "EXENAME=/usr/bin/vi"
w create WPTessik Doomed --in Programs --setup "EXENAME=/bin/false"
w create WPTessik "Café au lait" --in Games --setup "EXENAME=/usr/games/cafe"
w create WPTessik Terminal --in Programs --setup "EXENAME=/usr/bin/xterm"
w delete Doomed
w settings Clock --close-on-settings on --close-on-run on
w settings Editor --close-on-run on
w settings "Café au lait" --close-on-settings on --key F7
[ "$(sqlite3 "$dir/desktop.db" "PRAGMA user_version")" = 1 ] || { echo "$0: $wpdesk does not write layout 1" >&2; exit 1; }
# The log folded in, so that the one file holds the whole desktop.
sqlite3 "$dir/desktop.db" "PRAGMA wal_checkpoint(TRUNCATE)" >/dev/null
cp "$dir/desktop.db" "$here/desktop.db"
