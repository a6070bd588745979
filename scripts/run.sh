#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the program on the
# default profile (the registry file the build writes beside it, imported at
# its first start). On the first start it also makes the small demo database
# "demo" in the object server's data folder, with a password file of fresh
# random passwords beside it. The profile logs the demo's planner on; this
# script stores the planner's password for it, sealed with the machine's key,
# so the main window opens logged on. It needs a display: without one, run it
# under xvfb-run.
# With --developer the developer profile (the default one with the debug
# plug-in) is imported first.
# With --walk it runs the walk over every applet instead (the suite's
# ProgramWalk test, on a fresh copy of the small demo of its own, under
# xvfb-run when there is no display) and saves a picture of the main window per
# applet into build/program-walk-shots, beside the walk's tables in build/bin;
# arguments after --walk go to the test (say --gtest_filter=*AsViewer*).
set -euo pipefail
cd "$(dirname "$0")/.."
developer=0
if [ "${1:-}" = "--developer" ]; then
  developer=1
  shift
fi

bash scripts/build.sh
build_dir="${OV_BUILD_DIR:-build}"
if [ "${1:-}" = "--walk" ]; then
  shift
  shots="$(pwd)/$build_dir/program-walk-shots"
  rm -rf "$shots"
  mkdir -p "$shots"
  walk=(env OV_WALK_SHOT_DIR="$shots" QT_QPA_PLATFORM=xcb "$build_dir/bin/test_program_walk" "$@")
  if [ -z "${DISPLAY:-}" ]; then
    walk=(xvfb-run -a -s "-screen 0 1600x1000x24" "${walk[@]}")
  fi
  status=0
  "${walk[@]}" || status=$?
  echo "Pictures: $shots; tables: $build_dir/bin/program-walk-*.txt" >&2
  exit "$status"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: start it as  xvfb-run -a bash scripts/run.sh  (or set QT_QPA_PLATFORM)." >&2
  exit 1
fi

bash scripts/demo-data.sh
if [ "$developer" = 1 ]; then
  "$build_dir/bin/ovreg" import "$build_dir/bin/OVQuorvinDeveloper.reg"
fi
exec "$build_dir/bin/OVQuorvin" "$@"
