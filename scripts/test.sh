#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite.
# --sanitize: the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-sanitize/ (leaks are not checked).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${OV_BUILD_DIR:-build}"
timeout=300
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-sanitize
  timeout=900
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
fi
bash scripts/build.sh "$@"
export QT_QPA_PLATFORM=offscreen
# The tests' own files go to a memory file system where there is room: their
# databases and registry files sync to the disk on every commit, and waiting
# for the disk took most of a test's time.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -ge 4194304 ]; then
  TMPDIR="$(mktemp -d /dev/shm/ov-tests.XXXXXX)"
  chmod 1777 "$TMPDIR"  # as /tmp: tests run programs as another user too
  export TMPDIR
  ov_tmp="$TMPDIR"
  trap 'rm -rf "$ov_tmp"' EXIT
fi
# The Postgres. tests run against a throwaway cluster in a temporary folder (a
# private Unix socket, no TCP port), stopped and removed at the end.
pg_dir=""
cleanup() {
  if [ -n "$pg_dir" ]; then bash scripts/pg-cluster.sh stop "$pg_dir" || true; fi
  if [ -n "${ov_tmp:-}" ]; then rm -rf "$ov_tmp"; fi
}
trap cleanup EXIT
pg_dir="$(mktemp -d "${TMPDIR:-/tmp}/ov-postgres.XXXXXX")"
pg_status=0
conninfo="$(bash scripts/pg-cluster.sh start "$pg_dir" $$ 2>"$pg_dir.err")" || pg_status=$?
if [ "$pg_status" -eq 0 ]; then
  export ORVANE_TEST_POSTGRES="$conninfo"
  rm -f "$pg_dir.err"
else
  if [ "$pg_status" -eq 3 ]; then
    echo "Skipping the Postgres. tests: no PostgreSQL server programs found"
  else
    echo "Skipping the Postgres. tests: the PostgreSQL cluster did not start:" >&2
    cat "$pg_dir.err" >&2
  fi
  rm -f "$pg_dir.err"
  rmdir "$pg_dir" 2>/dev/null || true
  pg_dir=""
  unset ORVANE_TEST_POSTGRES
fi
# Twice as many tests as cores: many wait part of their time (for a server
# process, a timer, the disk), and a 2-core run took a quarter less so.
jobs=$((2 * $(nproc)))
[ "${1:-}" = "--sanitize" ] && jobs="$(nproc)"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --timeout "$timeout"
if [ "${1:-}" = "--sanitize" ]; then
  # A report in a passing test (a thread still running at exit) fails the run too.
  log="$build_dir/Testing/Temporary/LastTest.log"
  if grep -Eq "runtime error:|ERROR: AddressSanitizer" "$log"; then
    echo "Sanitizer reports in $log:" >&2
    grep -E "runtime error:|ERROR: AddressSanitizer" "$log" >&2
    exit 1
  fi
fi
