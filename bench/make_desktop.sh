#!/usr/bin/env bash
# Makes a desktop of COUNT objects for the benchmarks: wpdesk creates "Object 1" (a WPTessik
# object in the folder Programs whose program is /bin/true) as a user would, and its stored row
# and state are copied to "Object 2" ... "Object COUNT" in one transaction, so that every object
# is stored exactly as wpdesk stores it.
# Usage: bench/make_desktop.sh WPDESK DIRECTORY COUNT
set -euo pipefail
if (($# != 3)) || ! [[ $3 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 WPDESK DIRECTORY COUNT" >&2
  exit 2
fi
wpdesk=$1 directory=$2 count=$3
command -v sqlite3 >/dev/null || { echo "$0: needs sqlite3 (Debian package sqlite3)" >&2; exit 1; }
[ ! -e "$directory/desktop.db" ] || { echo "$0: $directory holds a desktop already" >&2; exit 1; }

"$wpdesk" --desktop "$directory" create WPTessik "Object 1" --in Programs \
  --setup EXENAME=/bin/true >/dev/null
sqlite3 "$directory/desktop.db" <<SQL
BEGIN IMMEDIATE;
CREATE TEMP TABLE numbers AS
  WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < $count)
  SELECT i FROM n WHERE i <= $count;
INSERT INTO objects (id, class, title, folder)
  SELECT o.id + n.i - 1, o.class, 'Object ' || n.i, o.folder
  FROM numbers n, objects o WHERE o.title = 'Object 1';
INSERT INTO object_state (object, class, key, value)
  SELECT s.object + n.i - 1, s.class, s.key, s.value
  FROM numbers n, object_state s JOIN objects o ON s.object = o.id WHERE o.title = 'Object 1';
COMMIT;
SQL
