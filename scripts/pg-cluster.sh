#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for tests, in a folder of its own:
#   pg-cluster.sh start DIR [PID]  makes and starts it, prints its connection string;
#                                  with PID, stops it once that process has ended
#   pg-cluster.sh stop DIR         stops it and removes what start made in DIR
# It listens on a Unix socket in DIR/sock (mode 0700) only, no TCP port. Local
# connections are trusted without a password: only the owner of DIR can reach
# the socket. No root needed; run as root, the server runs as the user
# "postgres" (else "nobody"), which must be able to reach DIR.
set -euo pipefail

usage() { echo "usage: $0 start DIR [PID] | stop DIR" >&2; exit 2; }
[ $# -eq 2 ] || [ $# -eq 3 -a "$1" = start ] || usage
command=$1
dir=$2
watched=${3:-}
case "$watched" in ''|*[!0-9]*) [ -z "$watched" ] || usage ;; esac
case "$dir" in /*) ;; *) dir="$(pwd)/$dir" ;; esac

# The server programs: on PATH, else where Debian's postgresql package puts them.
find_bin() {
  local name=$1 found
  if found=$(command -v "$name" 2>/dev/null); then echo "$(dirname "$found")"; return 0; fi
  for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    [ -x "$d/$name" ] && { echo "$d"; return 0; }
  done
  return 1
}
bin=$(find_bin pg_ctl) || { echo "no PostgreSQL server programs found (initdb, pg_ctl)" >&2; exit 3; }
[ -x "$bin/initdb" ] || { echo "no initdb beside $bin/pg_ctl" >&2; exit 3; }
# psql may live elsewhere (the client package).
psql_bin="$bin/psql"
[ -x "$psql_bin" ] || psql_bin=$(command -v psql 2>/dev/null) || psql_bin=""

# The server refuses to run as root: then it runs as an unprivileged user.
as_user=()
db_user=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  db_user=postgres
  getent passwd postgres >/dev/null || db_user=nobody
  as_user=(setpriv --reuid="$db_user" --regid="$(id -g "$db_user")" --clear-groups --)
fi
run() { "${as_user[@]}" "$@"; }

stop() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    run "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir/data" "$dir/sock" "$dir/log"
  rmdir "$dir" 2>/dev/null || true
}

case "$command" in
  start)
    mkdir -p "$dir"
    chmod 0700 "$dir"
    if [ -e "$dir/data" ]; then echo "$dir/data exists already" >&2; exit 1; fi
    if [ ${#as_user[@]} -gt 0 ]; then
      chown "$db_user:" "$dir"
      if ! run test -w "$dir"; then
        echo "the user $db_user cannot reach $dir (its parent folders must let others through)" >&2
        exit 1
      fi
    fi
    trap 'stop' ERR
    run mkdir -m 0700 "$dir/sock"
    run touch "$dir/log"
    run "$bin/initdb" -D "$dir/data" --auth=trust --encoding=UTF8 --locale=C --no-sync >"$dir/log" 2>&1
    run "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w -s \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir/sock' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c shared_buffers=32MB -c max_connections=200 -c max_locks_per_transaction=512" \
      start >/dev/null
    if [ -n "$psql_bin" ]; then
      "$psql_bin" -X -q -h "$dir/sock" -U "$db_user" -d postgres -c 'CREATE DATABASE orvane_test' >/dev/null
    else
      "$bin/createdb" -h "$dir/sock" -U "$db_user" orvane_test
    fi
    trap - ERR
    if [ -n "$watched" ]; then
      # Also when the process that started it dies without stopping it.
      setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; "$2" stop "$3"' \
        watch "$watched" "$0" "$dir" </dev/null >/dev/null 2>&1 &
    fi
    echo "host=$dir/sock dbname=orvane_test user=$db_user"
    ;;
  stop) stop ;;
  *) usage ;;
esac
