#!/usr/bin/env bash
# Makes the object server's data folder (its owner's only), the demo's
# password file of fresh random passwords and the small demo database "demo"
# when they are not there yet, and stores the planner's password for the
# automatic logon, sealed with the machine's key. Uses the programs of
# ${OV_BUILD_DIR:-build}. scripts/run.sh runs it before each start.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${OV_BUILD_DIR:-build}"

# The data folder as the object server finds it.
xdg_data="${XDG_DATA_HOME:-}"
[[ "$xdg_data" == /* ]] || xdg_data="$HOME/.local/share"
data_dir="${ORVANE_DATA_DIR:-$xdg_data/fennmoor-quorvin/databases}"
passwords="$data_dir/demo-passwords"
# A folder made here is its owner's only, as the object server makes its own.
if [ ! -d "$data_dir" ]; then
  mkdir -p "$(dirname "$data_dir")"
  mkdir -m 700 "$data_dir"
fi
if [ ! -e "$passwords" ]; then
  if [ -e "$data_dir/demo.odb" ]; then
    echo "The demo database has no password file ($passwords): remove $data_dir/demo.odb to make both anew." >&2
  else
    # Readable by the user only, complete before it has its name.
    (
      umask 077
      new="$(mktemp "$data_dir/.demo-passwords.XXXXXX")"
      for user in admin planner viewer clerk dispatcher; do
        printf '%s\t%s\n' "$user" "$(head -c 24 /dev/urandom | base64 | tr -d '\n/+=')"
      done > "$new"
      chmod 600 "$new"
      mv "$new" "$passwords"
    )
  fi
fi
if [ ! -e "$data_dir/demo.odb" ] && [ -e "$passwords" ]; then
  ORVANE_DATA_DIR="$data_dir" "$build_dir/bin/orvane-demo" --size small --seed 1 --passwords "$passwords" demo
fi
if [ -e "$passwords" ]; then
  # Through a pipe, never on a command line.
  awk -F '\t' '$1 == "planner" { print $2; exit }' "$passwords" |
    "$build_dir/bin/ovreg" protect \
      'HKLM\Software\Drevikon\Fennmoor\Fennmoor Quorvin\Quorvin\2.0\Client\Auto Logon' UserPassword
fi
