#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
build_dir="${OV_BUILD_DIR:-build}"
export CCACHE_SLOPPINESS=pch_defines,time_macros
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" --parallel "$(nproc)"
if [ -x "$build_dir/bin/OVQuorvin" ]; then
  exec "$build_dir/bin/OVQuorvin" "$@"
fi
echo "Built the libraries and tests. The program itself is not part of the build yet."
