#!/usr/bin/env bash
# The restore of an office's backup archive by the standard tools, timed,
# for a side-by-side measure of the restore benchmark (backup_bench's
# restore): the archive's loan.db unpacked with unzip and checked by
# SQLite's integrity check (as the restore checks its copy), then in one
# sqlite3 run the copy attached, every table but the login accounts emptied and
# filled by INSERT ... SELECT in one transaction, then the log cut by a
# truncating checkpoint. Usage: restore_tools.sh OFFICE_FOLDER [ARCHIVE]
# (the office's loan/loan.db; the archive BENCH.zip in the folder by
# default). Prints the seconds and the load averages before and after.
set -euo pipefail
office=$1
archive=${2:-$office/BENCH.zip}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s.%N)
unzip -p "$archive" loan.db > "$work/copy.db"
checked=$(sqlite3 "$work/copy.db" "PRAGMA integrity_check")
if [ "$checked" != ok ]; then
  echo "the copy is damaged: $checked" >&2
  exit 1
fi
tables=$(sqlite3 "$work/copy.db" "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%\_\_all' ESCAPE '\\' AND name <> 'users__all'")
{
  echo "ATTACH '$work/copy.db' AS c;"
  echo "BEGIN IMMEDIATE;"
  for t in $tables; do
    echo "DELETE FROM main.$t; INSERT INTO main.$t SELECT * FROM c.$t;"
  done
  echo "COMMIT;"
  echo "PRAGMA main.wal_checkpoint(TRUNCATE);"
} | sqlite3 "$office/loan/loan.db" > /dev/null
end=$(date +%s.%N)
echo "tools restore: $(echo "$end - $start" | bc) s"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
