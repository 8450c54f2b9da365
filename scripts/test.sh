#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings as errors, benchmarks included), builds
# the fuzz targets with clang and runs each on its seed corpus for a bounded
# time, then runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
build=${BRV_BUILD_DIR:-build/asan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DBRV_SANITIZE=address -DBRV_WERROR=ON -DBRV_TESTS=ON -DBRV_BENCH=ON
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

if [ "${BRV_SKIP_FUZZ:-0}" != "1" ]; then
  fuzz=${BRV_FUZZ_BUILD_DIR:-build/fuzz}
  cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DBRV_FUZZ=ON -DBRV_TESTS=OFF -DBRV_BENCH=OFF \
    -DBRV_FUZZ_SECONDS="${BRV_FUZZ_SECONDS:-20}"
  cmake --build "$fuzz" -j "$jobs" --target brv_fuzzers
  if ctest --test-dir "$fuzz" -N | grep -q "Total Tests: 0"; then
    echo "no fuzz targets yet"
  else
    ctest --test-dir "$fuzz" -j "$jobs" --output-on-failure
  fi
fi

ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600
