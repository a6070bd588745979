#!/usr/bin/env bash
# Sets up the machine and builds everything into ${OV_BUILD_DIR:-build}.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
build_dir="${OV_BUILD_DIR:-build}"
export CCACHE_SLOPPINESS=pch_defines,time_macros
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" --parallel "$(nproc)"
