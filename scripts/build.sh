#!/usr/bin/env bash
# Sets up the machine and builds everything into ${OV_BUILD_DIR:-build}.
# --sanitize: a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (any undefined behaviour stops the program) into build-sanitize/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
build_dir="${OV_BUILD_DIR:-build}"
config=(-DCMAKE_BUILD_TYPE=Release)
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-sanitize
  # Low optimisation and line tables only keep the build quick and the reports readable.
  config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
          "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined")
fi
# The shot programs (pictures of windows, never run by the suite) take a sixth of
# a cold build: a machine of fewer than 8 cores builds them on demand
# (cmake --build build --target ov_shots).
if [ "$(nproc)" -ge 8 ]; then
  config+=(-DOV_BUILD_SHOTS=ON)
else
  echo "Leaving out the shot programs (ov_shot_*): building them with everything needs at least 8 cores, this machine has $(nproc)."
  config+=(-DOV_BUILD_SHOTS=OFF)
fi
# The Postgres. tests over the socket and TLS as well as over the embedded
# library double what the PostgreSQL runs take: only with 8 cores or more.
if [ "$(nproc)" -ge 8 ]; then
  config+=(-DOV_TEST_POSTGRES_REMOTE=ON)
else
  echo "Running the Postgres. tests over the embedded library only: over the socket and TLS as well needs at least 8 cores, this machine has $(nproc)."
  config+=(-DOV_TEST_POSTGRES_REMOTE=OFF)
fi
export CCACHE_SLOPPINESS=pch_defines,time_macros
cmake -S . -B "$build_dir" -G Ninja "${config[@]}"
cmake --build "$build_dir" --parallel "$(nproc)"
