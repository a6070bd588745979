#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the program on the
# default profile (the registry file the build writes beside it, imported at
# its first start). It needs a display: without one, run it under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
build_dir="${OV_BUILD_DIR:-build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: start it as  xvfb-run -a bash scripts/run.sh  (or set QT_QPA_PLATFORM)." >&2
  exit 1
fi
exec "$build_dir/bin/OVQuorvin" "$@"
