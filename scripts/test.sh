#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${OV_BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" --timeout 300
