#!/usr/bin/env bash
# Installs what is missing, checks that no include circle has come back,
# then builds everything in one clang tree with
# AddressSanitizer and UndefinedBehaviorSanitizer, coverage-instrumented for
# the fuzz targets (warnings as errors, benchmarks included), runs each fuzz
# target on its seed corpus for a bounded time, and runs every test. Then it
# builds the program as the run command does (GCC, Release) with the release
# check's test programs (cmake/BrivantelReleaseCheck.cmake) and runs those.
# Every test phase runs even when an earlier one failed; the status is 1
# when any failed, and the last lines say where each failed test failed
# (scripts/failure-recap.py).
#
# BRV_JOBS sets the build and test parallelism (default: the number of
# cores), BRV_BUILD_DIR the tree (default build/ci), BRV_RELEASE_BUILD_DIR
# the release check's tree (default build/release; BRV_SKIP_RELEASE=1 skips
# it), BRV_FUZZ_SECONDS the
# time each fuzz target runs (default 3: a smoke run on the seeds, which
# every target reads first), BRV_SKIP_FUZZ=1 skips the fuzz
# runs. With BRV_TIMING=<file>, each phase appends "<phase> <wall> <user>
# <sys>" to the file (scripts/ci-cost.sh reads it).
set -euo pipefail
cd "$(dirname "$0")/.."

phase() {
  local name=$1
  shift
  echo "== $name"
  if [ -n "${BRV_TIMING:-}" ]; then
    /usr/bin/time -f "$name %e %U %S" -a -o "$BRV_TIMING" "$@"
  else
    "$@"
  fi
}

phase set-up bash scripts/install-deps.sh

# No source file and no library folder may take part in an include circle;
# a circle that comes back fails the run before anything is built.
phase include-cycles python3 scripts/check-include-cycles.py

jobs=${BRV_JOBS:-$(nproc)}
build=${BRV_BUILD_DIR:-build/ci}
# A clone in another folder still finds what an earlier build compiled.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=1

# Line tables are all the sanitizers' reports need, at a fraction of the
# compile and link time of full debug information.
phase configure cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only \
  -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DBRV_SANITIZE=address -DBRV_FUZZ=ON -DBRV_WERROR=ON \
  -DBRV_TESTS=ON -DBRV_BENCH=ON \
  -DBRV_FUZZ_SECONDS="${BRV_FUZZ_SECONDS:-3}"

phase build-libraries cmake --build "$build" -j "$jobs" --target brv_libraries
phase build-tests cmake --build "$build" -j "$jobs" --target brv_tests
phase build-fuzz cmake --build "$build" -j "$jobs" --target brv_fuzzers
# Whatever no phase named (nothing, normally) is built too.
phase build-rest cmake --build "$build" -j "$jobs"

# The leak checker of this clang's runtime (14) follows the dynamic TLS blocks
# it saw through __tls_get_addr, and after some programs' loads of shared
# libraries it reads a stale block and crashes at exit (a test program that
# passed then aborts with "Tracer caught signal 11"). Without that tracking
# it still scans every thread's stack and static TLS.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The sound tests play and record through private PulseAudio servers with
# null sinks, each test on a server of its own (BRV_SOUND_SERVERS_COUNT of
# them, by default one for every four cores).
pulse_dir="$PWD/$build/pulse"
eval "$(BRV_JOBS="$jobs" bash scripts/sound-test-servers.sh start "$pulse_dir" ${BRV_SOUND_SERVERS_COUNT:-})"

failed=()
# Where each failed test failed, a few lines each, printed again at the very
# end: a failed test's own output runs to thousands of lines.
recap_file=$(mktemp)
trap 'rm -f "$recap_file"; bash scripts/sound-test-servers.sh stop "$pulse_dir"' EXIT
failed_phase() {
  failed+=("$1")
  python3 scripts/failure-recap.py "$2" >>"$recap_file" || true
}
if [ "${BRV_SKIP_FUZZ:-0}" != "1" ]; then
  phase fuzz-runs ctest --test-dir "$build" -L fuzz -j "$jobs" --output-on-failure ||
    failed_phase fuzz-runs "$build"
fi

# Many tests wait on sockets and timers rather than the processor, so more of
# them run at once than there are cores; more than twice as many starve the
# room tests' real-time sound on a two-core machine.
phase tests ctest --test-dir "$build" -LE fuzz -j "$((jobs * 2))" \
  --output-on-failure --timeout 600 --resource-spec-file "$BRV_SOUND_RESOURCES" ||
  failed_phase tests "$build"

# The program users run is the run command's tree: GCC, Release, linked as
# Debian links (--as-needed). Faults that only optimisation shows, a warning
# only GCC gives, and a library that only this link drops, fail here.
if [ "${BRV_SKIP_RELEASE:-0}" != "1" ]; then
  release=${BRV_RELEASE_BUILD_DIR:-build/release}
  phase release-configure cmake -S . -B "$release" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DBRV_TESTS=ON -DBRV_BENCH=OFF -DBRV_FUZZ=OFF \
    -DBRV_WERROR=ON
  phase release-build cmake --build "$release" -j "$jobs" --target brv_release_check
  phase release-tests ctest --test-dir "$release" -L release -j "$((jobs * 2))" \
    --output-on-failure --timeout 600 --resource-spec-file "$BRV_SOUND_RESOURCES" ||
    failed_phase release-tests "$release"
fi

if [ "${#failed[@]}" -gt 0 ]; then
  if [ -s "$recap_file" ]; then
    echo "== where the failed tests failed"
    cat "$recap_file"
  fi
  echo "== failed: ${failed[*]}"
  exit 1
fi
