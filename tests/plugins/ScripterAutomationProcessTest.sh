#!/usr/bin/env bash
# The scripting objects of the program for outside callers, through the
# scripter plug-in on the session bus, driven with gdbus on a small demo
# database whose Scripts folder renames each Supply Plan applet it opens, and
# the macro module the program makes beside itself on its first run:
#   ScripterAutomationProcessTest.sh <bin dir> <module dir> <dbus services dir>
# Outside a bus session it prepares everything and runs itself again inside
# a private one, whose bus may start the program.
set -euo pipefail

bin="$1" modules="$2" services="$3"
name=org.fennmoor.Quorvin
call() { gdbus call --session --timeout 60 --dest "$name" "$@"; }
fail() { echo "FAILED: $*" >&2; exit 1; }
source "$(dirname "$0")/../support/AutomationSession.sh"

if [ -z "${OV_SCRIPTER_INSIDE:-}" ]; then
  work="$(mktemp -d)"
  [ -n "${OV_SCRIPTER_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
  automation_prepare "$work" "$bin" "$modules" "$services"
  export OV_TEST_STARTED_FILE="$work/started.txt" OV_TEST_DIALOG_DUMP="$work/dialogs.txt"
  export QT_QPA_PLATFORM=offscreen OV_SCRIPTER_INSIDE=1 OV_SCRIPTER_WORK="$work"
  mkdir -p "$OV_PROGRAM_DIR/Scripts"
  chmod 755 "$OV_PROGRAM_DIR/Scripts"
  printf 'Sub FormCreated(formID)\r\n  Dim applet\r\n  Set applet = Application.Applets(formID)\r\n  If InStr(applet.Caption, "Supply") > 0 Then applet.Caption = "Scripted Supply Plan"\r\nEnd Sub\r\n' \
    > "$OV_PROGRAM_DIR/Scripts/Startup.vbs"
  echo "OnFormCreation Startup FormCreated" > "$OV_PROGRAM_DIR/Scripts/_EventMapping.txt"
  exec dbus-run-session --config-file="$work/session.conf" -- bash "$0" "$@"
fi

work="$OV_SCRIPTER_WORK"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; }
trap cleanup EXIT

# The automation object lives as long as its caller stays on the bus: a
# holder keeps it, the calls come from gdbus.
coproc HOLDER { /usr/bin/python3 -u -c '
import sys, dbus
bus = dbus.SessionBus()
root = bus.get_object("org.fennmoor.Quorvin", "/Automation")
print(root.Create(dbus_interface="org.fennmoor.Quorvin.Automation", timeout=60))
sys.stdin.readline()
'; }
read -r -t 60 object <&"${HOLDER[0]}" || fail "Create answered nothing"
[[ "$object" == /Automation/* ]] || fail "Create answered $object"
pid="$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" | sed -E 's/^\(uint32 ([0-9]+),\)$/\1/')"
path() { sed -E "s/^\(objectpath '([^']*)',\)$/\1/"; }
text() { sed -E "s/^\('(.*)',\)$/\1/"; }

plugin="$(call --object-path "$object" --method org.fennmoor.Quorvin.AutomationObject.AutomationInterface \
  '{982E5F37-BA02-11D2-9BDF-00805F4955AC}' | path)"
[[ "$plugin" == "$object"/* ]] || fail "the scripter plug-in answered $plugin"
call --object-path "$plugin" --method org.fennmoor.Quorvin.IOVScripterPlugIn.Test > /dev/null || fail "Test failed"
for _ in $(seq 1 600); do [ -e "$OV_TEST_STARTED_FILE" ] && break; sleep 0.1; done
[ -e "$OV_TEST_STARTED_FILE" ] || fail "the start-up never completed"

app="$(call --object-path "$plugin" --method org.fennmoor.Quorvin.IOVScripterPlugIn.Objects application | path)"
[[ "$app" == "$object"/o* ]] || fail "Objects application answered $app"
again="$(call --object-path "$plugin" --method org.fennmoor.Quorvin.IOVScripterPlugIn.Objects APPLICATION | path)"
[ "$again" = "$app" ] || fail "the same object answered $again and $app"
none="$(call --object-path "$plugin" --method org.fennmoor.Quorvin.IOVScripterPlugIn.Objects nothing | path)"
[ "$none" = "/" ] || fail "an unknown name answered $none"

appname="$(call --object-path "$app" --method org.fennmoor.Quorvin.IOVApplicationScripter.Name | text)"
[ "$appname" = "Quorvin" ] || fail "Name answered $appname"
guid="$(call --object-path "$app" --method org.fennmoor.Quorvin.IOVApplicationScripter.OpenApplet "supply plan" "" | text)"
[[ "$guid" =~ ^\{[0-9A-F-]{36}\}$ ]] || fail "OpenApplet answered $guid"
applet="$(call --object-path "$app" --method org.fennmoor.Quorvin.IOVApplicationScripter.Applets "$guid" | path)"
caption="$(call --object-path "$applet" --method org.fennmoor.Quorvin.IOVAppletScripter.Caption | text)"
[ "$caption" = "Scripted Supply Plan" ] || fail "the applet's caption reads $caption"
call --object-path "$applet" --method org.fennmoor.Quorvin.IOVAppletScripter.SetCaption "Set over the bus" > /dev/null
applet2="$(call --object-path "$app" --method org.fennmoor.Quorvin.IOVApplicationScripter.Applets "$guid" | path)"
caption="$(call --object-path "$applet2" --method org.fennmoor.Quorvin.IOVAppletScripter.Caption | text)"
[ "$caption" = "Set over the bus" ] || fail "the caption set over the bus reads $caption"
# The macro host was made on the same application object: its module is there.
[ "$(cat "$OV_PROGRAM_DIR/OVQuorvin.vba" 2>/dev/null)" = "' Macros of Quorvin" ] ||
  fail "the macro module beside the program holds: $(cat "$OV_PROGRAM_DIR/OVQuorvin.vba" 2>&1)"
[ ! -s "$OV_TEST_DIALOG_DUMP" ] || fail "dialogs were shown: $(tr '\n' '|' < "$OV_TEST_DIALOG_DUMP")"

echo >&"${HOLDER[1]}"
echo "scripter automation process test passed"
