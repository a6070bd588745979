# Sourced by the process tests that drive the program over a private session bus.
#   automation_prepare <work dir> <bin dir> <module dir> <dbus services dir>
# exports the program's registry, program and data folders under the work
# folder and makes there: a small demo database with fresh passwords, the
# registry with the common, application, core and supply management plug-ins
# only (the object-server plug-ins put a browser of their own on the top-tier
# verb) and the planner's auto logon, and the bus configuration session.conf.
automation_prepare() {
  local work="$1" bin="$2" modules="$3" services="$4"
  export OV_REGISTRY_DIR="$work/registry" OV_PROGRAM_DIR="$work/program" ORVANE_DATA_DIR="$work/data"
  mkdir -p "$OV_REGISTRY_DIR" "$OV_PROGRAM_DIR" "$ORVANE_DATA_DIR"
  (umask 077; for user in admin planner viewer clerk dispatcher; do
     printf '%s\t%s\n' "$user" "pw-$user-$RANDOM$RANDOM"; done > "$work/passwords")
  "$bin/orvane-demo" --size small --seed 1 --passwords "$work/passwords" demo > /dev/null 2>&1
  # Libraries that serve no classes are refused: they need no registration.
  for module in "$modules"/libOV*.so; do "$bin/ovregister" "$module" > /dev/null 2>&1 || true; done
  "$bin/ovreg" import "$bin/OVQuorvin.reg"
  local key='HKEY_LOCAL_MACHINE\Software\Drevikon\Fennmoor\Fennmoor Quorvin\Quorvin\2.0\Client'
  {
    echo 'Windows Registry Editor Version 5.00'
    echo
    # The file beside the program counts as imported: it was, just above.
    echo "[$key]"
    echo "\"Imported Registry File\"=\"$(sha256sum "$bin/OVQuorvin.reg" | cut -d' ' -f1)\""
    echo
    echo "[$key\\PlugIns]"
    for n in $(seq 5 30); do echo "\"PlugIn_$n\"=\"\""; done
    echo
    echo "[HKEY_CURRENT_USER\\Software\\Drevikon\\Fennmoor\\Fennmoor Quorvin\\Quorvin\\2.0\\Client\\Preferences]"
    echo '"Pref Initialized"="1"'
    echo '"Did You Know At Start-Up"="0"'
  } > "$work/profile.reg"
  "$bin/ovreg" import "$work/profile.reg"
  awk -F '\t' '$1 == "planner" { print $2; exit }' "$work/passwords" |
    "$bin/ovreg" protect "HKLM\\Software\\Drevikon\\Fennmoor\\Fennmoor Quorvin\\Quorvin\\2.0\\Client\\Auto Logon" UserPassword
  sed "s|@SERVICES@|$services|" > "$work/session.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <servicedir>@SERVICES@</servicedir>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
}
