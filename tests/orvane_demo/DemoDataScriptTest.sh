#!/usr/bin/env bash
# scripts/demo-data.sh on a fresh home: the data folder it makes is its
# owner's only and the object server does not warn about it, the first time
# or the next; the password file is the user's only.
# $1: the source folder, $2: the build folder.
set -euo pipefail
source_dir="$1"
build_dir="$2"
home="$(mktemp -d "${TMPDIR:-/tmp}/demo-data-XXXXXX")"
trap 'rm -rf "$home"' EXIT
fail=0
check() {  # what, wanted, got
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: wanted '$2', got '$3'" >&2
    fail=1
  fi
}
umask 022
for run in first again; do
  env -u XDG_DATA_HOME -u ORVANE_DATA_DIR HOME="$home" OV_REGISTRY_DIR="$home/registry" \
    OV_BUILD_DIR="$build_dir" bash "$source_dir/scripts/demo-data.sh" > "$home/out" 2>&1 || {
    cat "$home/out" >&2
    check "$run run's status" 0 failed
  }
  data="$home/.local/share/fennmoor-quorvin/databases"
  check "$run run: data folder's mode" 700 "$(stat -c %a "$data")"
  check "$run run: warnings about the folder" "" "$(grep -i 'open to other users' "$home/out" || true)"
  check "$run run: password file's mode" 600 "$(stat -c %a "$data/demo-passwords")"
  check "$run run: demo database" yes "$([ -e "$data/demo.odb" ] && echo yes || echo no)"
done
[ "$fail" = 0 ] && echo "PASS"
exit "$fail"
