#!/usr/bin/env bash
# The installed program started by a user who did not install it: the build
# installed into a temporary prefix, then the program run as "nobody" with a
# home and data folder of its own logs on to a small demo database and ends
# its start-up, and writes nothing into the prefix.
#   InstallTest.sh <build dir> [<cmake>]
set -euo pipefail

build="$1" cmake="${2:-cmake}"
fail() { echo "FAILED: $*" >&2; exit 1; }
if [ "$(id -u)" != 0 ]; then
  echo "SKIPPED: starting the installed copy as another user needs root"
  exit 77
fi
other=65534  # nobody

work="$(mktemp -d)"
chmod 755 "$work"
pid=""
# The program runs as a child of the background shell that started it: both go.
stop_program() {
  pkill -P "$pid" 2>/dev/null || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
cleanup() {
  [ -n "$pid" ] && stop_program
  [ -n "${OV_INSTALL_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install into $prefix"; }
for file in bin/OVQuorvin lib/fennmoor-quorvin/OVQuorvin.reg share/fennmoor-quorvin/registry/machine.db \
            share/applications/fennmoor-quorvin.desktop share/icons/hicolor/48x48/apps/fennmoor-quorvin.png; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
[ -d "$prefix/lib/fennmoor-quorvin/Scripts" ] || fail "no Scripts folder in the program folder"

# A small demo database in the user's data folder, logged on to from the
# command line with the planner's password in the environment.
user="$work/user"
mkdir -p "$user/home/.config" "$user/runtime" "$user/data"
chmod 700 "$user/runtime" "$user/data"
(umask 077; for name in admin planner viewer clerk dispatcher; do
   printf '%s\t%s\n' "$name" "pw-$name-$RANDOM$RANDOM"; done > "$work/passwords")
ORVANE_DATA_DIR="$user/data" "$prefix/bin/orvane-demo" --size small --seed 1 --passwords "$work/passwords" demo \
  > "$work/demo.log" 2>&1 || { cat "$work/demo.log"; fail "orvane-demo"; }
password="$(awk -F '\t' '$1 == "planner" { print $2; exit }' "$work/passwords")"
chown -R "$other:$other" "$user"

listing() { (cd "$prefix" && find . -printf '%p %y %s %T@ %m %U:%G %l\n' | LC_ALL=C sort); }
listing > "$work/before"

as_user() {
  setpriv --reuid="$other" --regid="$other" --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$user/home" XDG_CONFIG_HOME="$user/home/.config" XDG_RUNTIME_DIR="$user/runtime" \
        ORVANE_DATA_DIR="$user/data" OV_USER_PASSWORD="$password" QT_QPA_PLATFORM=offscreen "$@"
}
# The user's own preferences: no tip of the day at start.
cat > "$user/profile.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Drevikon\Fennmoor\Fennmoor Quorvin\Quorvin\2.0\Client\Preferences]
"Pref Initialized"="1"
"Did You Know At Start-Up"="0"
REG
as_user "$prefix/bin/ovreg" import "$user/profile.reg" || fail "the user's preferences are not imported"

as_user OV_TEST_STARTED_FILE="$user/started.txt" OV_TEST_DIALOG_DUMP="$user/dialogs.txt" \
  "$prefix/bin/OVQuorvin" /AutoLogon /HostName: /DatabaseName:demo /UserName:planner /UserPassword: \
  > "$work/program.log" 2>&1 &
pid=$!
for _ in $(seq 1 1200); do
  [ -s "$user/started.txt" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$user/started.txt" ]; then
  cat "$work/program.log" "$user/dialogs.txt" 2>/dev/null || true
  fail "the installed program did not end its start-up"
fi
stop_program
pid=""
if [ -e "$user/dialogs.txt" ]; then
  cat "$user/dialogs.txt"
  fail "the start showed messages"
fi
listing > "$work/after"
diff "$work/before" "$work/after" || fail "the program wrote into the prefix"
echo "PASSED"
