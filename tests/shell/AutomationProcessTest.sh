#!/usr/bin/env bash
# The program started by the session bus for automation callers, on a small
# demo database and a registry of its own, driven with gdbus:
#   AutomationProcessTest.sh <bin dir> <module dir> <dbus services dir>
# Outside a bus session it prepares everything and runs itself again inside
# a private one, whose bus may start the program.
set -euo pipefail

bin="$1" modules="$2" services="$3"
name=org.fennmoor.Quorvin
call() { gdbus call --session --timeout 60 --dest "$name" "$@"; }
fail() { echo "FAILED: $*" >&2; exit 1; }
source "$(dirname "$0")/../support/AutomationSession.sh"

if [ -z "${OV_AUTOMATION_INSIDE:-}" ]; then
  work="$(mktemp -d)"
  [ -n "${OV_AUTOMATION_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
  automation_prepare "$work" "$bin" "$modules" "$services"
  export OV_TEST_GRID_DUMP="$work/grid.txt" OV_TEST_STARTED_FILE="$work/started.txt"
  export QT_QPA_PLATFORM="${OV_AUTOMATION_QPA:-offscreen}" OV_AUTOMATION_INSIDE=1 OV_AUTOMATION_WORK="$work"
  exec dbus-run-session --config-file="$work/session.conf" -- bash "$0" "$@"
fi

work="$OV_AUTOMATION_WORK"
wait_for() {  # file, then the text it must come to hold
  for _ in $(seq 1 600); do
    [ -e "$1" ] && grep -qxF -- "$2" "$1" && return 0
    sleep 0.1
  done
  fail "$1 never held '$2' (it holds: $(cat "$1" 2>/dev/null | tr '\n' '|'))"
}
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; }
trap cleanup EXIT

# The bus starts the program for the first call. The object lives as long
# as its caller stays on the bus: a holder keeps it, the calls come from gdbus.
coproc HOLDER { /usr/bin/python3 -u -c '
import os, sys, dbus
bus = dbus.SessionBus()
root = bus.get_object("org.fennmoor.Quorvin", "/Automation")
path = root.Create(dbus_interface="org.fennmoor.Quorvin.Automation", timeout=60)
data = bus.get_object("org.fennmoor.Quorvin", path).AutomationInterface(
    "{C53D5956-9E3D-11D2-B908-00105AAFE402}", dbus_interface="org.fennmoor.Quorvin.AutomationObject")
bus.get_object("org.fennmoor.Quorvin", data).StartWithData(
    "C1", "<TABLE>BOSite</TABLE><KEY><FIELD>code</FIELD></KEY><NUM_REC>2</NUM_REC>", "0003S010003S02",
    "B9A4EB06-7698-11D3-900A-0008C70A56B5", dbus_interface="org.fennmoor.Quorvin.IRelvoxData")
print(path, "late" if os.path.exists(sys.argv[1]) else "queued")
sys.stdin.readline()
bus.get_object("org.fennmoor.Quorvin", path).Release(dbus_interface="org.fennmoor.Quorvin.AutomationObject")
print("released")
' "$OV_TEST_STARTED_FILE"; }
read -r -t 60 object queued <&"${HOLDER[0]}" || fail "Create answered nothing"
[[ "$object" == /Automation/* ]] || fail "Create answered $object"
pid="$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" | sed -E 's/^\(uint32 ([0-9]+),\)$/\1/')"
path_of() { call --object-path "$object" --method org.fennmoor.Quorvin.AutomationObject.AutomationInterface "$1" |
  sed -E "s/^\(objectpath '([^']*)',\)$/\1/"; }
data="$(path_of '{C53D5956-9E3D-11D2-B908-00105AAFE402}')"
execute="$(path_of '{8456AF00-03A3-11D3-8276-00104B7E7DD1}')"
none="$(path_of '{00000000-0000-0000-0000-0000000000AB}')"
[ "$none" = "/" ] || fail "an unknown interface answered $none"

# The holder's first request, made before the start-up completed when it
# was quick enough, shows once the start-up has completed.
[ "$queued" = queued ] || echo "note: the start-up completed before the first request arrived" >&2
for _ in $(seq 1 600); do [ -e "$OV_TEST_STARTED_FILE" ] && break; sleep 0.1; done
[ -e "$OV_TEST_STARTED_FILE" ] || fail "the start-up never completed"
wait_for "$OV_TEST_GRID_DUMP" "S02"
expected=$'code\nS01\nS02'
[ "$(cat "$OV_TEST_GRID_DUMP")" = "$expected" ] || fail "the browser shows $(cat "$OV_TEST_GRID_DUMP" | tr '\n' '|')"
# A look at it, when asked for and shown on an X display.
if [ -n "${OV_AUTOMATION_SHOT:-}" ]; then
  sleep 1
  xwd -root -display "$DISPLAY" | xwdtopnm 2> /dev/null | pnmtopng > "$OV_AUTOMATION_SHOT"
fi

# The same component is refilled.
call --object-path "$data" --method org.fennmoor.Quorvin.IRelvoxData.StartWithData \
  "C1" '<TABLE>BOSite</TABLE><KEY><FIELD>code</FIELD></KEY><NUM_REC>1</NUM_REC>' "0003S03" \
  "B9A4EB06-7698-11D3-900A-0008C70A56B5" > /dev/null
wait_for "$OV_TEST_GRID_DUMP" "S03"
[ "$(cat "$OV_TEST_GRID_DUMP")" = $'code\nS03' ] || fail "the refilled browser shows $(tr '\n' '|' < "$OV_TEST_GRID_DUMP")"

# A header fault: the silent error, nothing shown.
if out="$(call --object-path "$data" --method org.fennmoor.Quorvin.IRelvoxData.StartWithData \
    "C1" "<table>BOSite</table>" "" "B9A4EB06-7698-11D3-900A-0008C70A56B5" 2>&1)"; then
  fail "a lower-case header was accepted"
fi
[[ "$out" == *org.fennmoor.Quorvin.Error.Silent* ]] || fail "a header fault answered $out"

# Run by a verb's name in other letter case, and by a name no verb has.
answer="$(call --object-path "$execute" --method org.fennmoor.Quorvin.IExecuteApp.Run "supply PLAN" "" "")"
[ "$answer" = "(0, 0, '')" ] || fail "Run by name answered $answer"
# The supply plan's data grid is what the dump shows next.
for _ in $(seq 1 600); do [ "$(head -1 "$OV_TEST_GRID_DUMP")" != "code" ] && break; sleep 0.1; done
[ "$(head -1 "$OV_TEST_GRID_DUMP")" != "code" ] || fail "Run by name opened no data grid"
answer="$(call --object-path "$execute" --method org.fennmoor.Quorvin.IExecuteApp.Run "nothing" "" "")"
[ "$answer" = "(1, -1, 'Application parameter must be a GUID or a name.')" ] || fail "Run of nothing answered $answer"

# Another user id is refused.
if [ "$(id -u)" = 0 ] && command -v setpriv > /dev/null; then
  if out="$(setpriv --reuid=65534 --regid=65534 --clear-groups gdbus call --session --dest "$name" \
      --object-path /Automation --method org.fennmoor.Quorvin.Automation.Create 2>&1)"; then
    fail "a caller of another user id was served: $out"
  fi
  [[ "$out" == *org.freedesktop.DBus.Error.AccessDenied* ]] || fail "another user id got $out"
fi

echo >&"${HOLDER[1]}"
read -r -t 60 released <&"${HOLDER[0]}" || true
[ "${released:-}" = released ] || fail "the release was not answered"
# The request that waited for the start-up made the program the user's: it stays.
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program closed at the release"
echo "automation process test passed (first request: $queued)"
