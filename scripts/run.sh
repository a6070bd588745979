#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
build_dir="${OV_BUILD_DIR:-build}"
if [ -x "$build_dir/bin/OVQuorvin" ]; then
  exec "$build_dir/bin/OVQuorvin" "$@"
fi
echo "Built the libraries, tools and tests. The program itself is not part of the build yet."
