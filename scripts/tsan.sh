#!/usr/bin/env bash
# Builds the ThreadSanitizer tree (build/tsan) and runs tests in it.
#
#   scripts/tsan.sh [ctest arguments...]     e.g. scripts/tsan.sh -R 'Service|Kcp'
#
# Without arguments every test runs. The sound tests play and record through
# private PulseAudio servers, each sound test on one of its own, as in
# scripts/test.sh. Suppressions for races
# that TSan sees inside uninstrumented libraries are in scripts/tsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=${BRV_JOBS:-$(nproc)}
build=${BRV_TSAN_BUILD_DIR:-build/tsan}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=1

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only \
  -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DBRV_SANITIZE=thread -DBRV_WERROR=ON -DBRV_TESTS=ON -DBRV_BENCH=OFF
cmake --build "$build" -j "$jobs" --target brv_tests

pulse_dir="$build/pulse"
eval "$(BRV_JOBS="$jobs" bash scripts/sound-test-servers.sh start "$pulse_dir")"
trap 'bash scripts/sound-test-servers.sh stop "$pulse_dir"' EXIT

export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1} suppressions=$PWD/scripts/tsan.supp"
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600 \
  --resource-spec-file "$BRV_SOUND_RESOURCES" "$@"
