#!/usr/bin/env bash
# The load check: whether the tests pass on a busy machine. It builds a tree,
# then runs the whole suite (but the fuzz runs) several times in a row, each
# time at twice as many tests at once as it has cores, on only a few cores
# that as many busy loops keep loaded, and reports each run's failures.
#
#   bash scripts/load-check.sh [options] [-- ctest arguments]
#
# Options:
#   --kind asan|release  the build: asan (default) is the sanitizer tree
#                        build/ci as scripts/test.sh configures it (clang,
#                        ASan+UBSan, Debug); release is build/rel, configured
#                        as scripts/run.sh configures its tree (GCC, Release)
#                        with the tests and benchmarks
#   --tree DIR           use this checkout (and its build/ci or build/rel)
#                        instead of a fresh clone of this one's HEAD
#   --no-build           with --tree: test the build tree as it is
#   --runs N             runs in a row (default 3)
#   --cpus LIST          the cores the tests and the load share, as taskset
#                        takes them (default 0-3)
#   --load N             busy loops beside the tests (default 4)
#   --keep               keep the clone and the logs (removed when every run
#                        passed: a clone's tree takes many gigabytes)
# Arguments after `--` go to ctest, for example `-- -R 'NullRendererTest'`.
#
# BRV_JOBS sets the build parallelism (default: the processor count). The
# busy loops end with the run that started them, and at the latest after
# BRV_LOAD_SECONDS (default 7200). The exit status is 0 only when every run
# passed.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
repo=$PWD

kind=asan
tree=""
build_tree=1
runs=3
cpus=0-3
load=4
keep=0
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --kind)
      kind=${2:?--kind takes asan or release}
      shift 2
      ;;
    --tree)
      tree=${2:?--tree takes a checkout}
      shift 2
      ;;
    --no-build)
      build_tree=0
      shift
      ;;
    --runs)
      runs=${2:?--runs takes a count}
      shift 2
      ;;
    --cpus)
      cpus=${2:?--cpus takes a core list}
      shift 2
      ;;
    --load)
      load=${2:?--load takes a count}
      shift 2
      ;;
    --keep)
      keep=1
      shift
      ;;
    --)
      shift
      ctest_args=("$@")
      break
      ;;
    *)
      echo "unknown argument: $1 (see the comment at the top of $0)" >&2
      exit 2
      ;;
  esac
done
case "$kind" in
  asan | release) ;;
  *)
    echo "--kind takes asan or release" >&2
    exit 2
    ;;
esac
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]] || ! [[ "$load" =~ ^[0-9]+$ ]]; then
  echo "--runs takes a whole number from 1, --load one from 0" >&2
  exit 2
fi
if [ "$build_tree" = 0 ] && [ -z "$tree" ]; then
  echo "--no-build goes with --tree" >&2
  exit 2
fi
# The cores must exist: taskset refuses the list otherwise.
cores=$(taskset -c "$cpus" nproc) || {
  echo "the cores $cpus are not all on this machine" >&2
  exit 2
}
jobs=${BRV_JOBS:-$(nproc)}
load_seconds=${BRV_LOAD_SECONDS:-7200}

work=$(mktemp -d "${TMPDIR:-/tmp}/brv-load-check.XXXXXX")
load_pids=()
pulse_dir="$work/pulse"
pulse_started=0
remove_work=0
stop_load() {
  if [ "${#load_pids[@]}" -gt 0 ]; then
    kill "${load_pids[@]}" 2> /dev/null || true
    wait "${load_pids[@]}" 2> /dev/null || true
  fi
  load_pids=()
}
cleanup() {
  stop_load
  if [ "$pulse_started" = 1 ]; then
    bash "$repo/scripts/sound-test-servers.sh" stop "$pulse_dir" || true
  fi
  if [ "$remove_work" = 1 ]; then
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ -z "$tree" ]; then
  # The committed state, as a new user gets it; what is only in this
  # work tree is not part of the check.
  git clone --quiet "$repo" "$work/src"
  source_dir="$work/src"
  echo "== clone of $(git -C "$source_dir" rev-parse --short HEAD) in $source_dir"
else
  source_dir=$(cd "$caller" && cd "$tree" && pwd)
fi
if [ "$kind" = asan ]; then
  tree="$source_dir/build/ci"
else
  tree="$source_dir/build/rel"
fi
if [ "$build_tree" = 0 ] && [ ! -f "$tree/CMakeCache.txt" ]; then
  echo "$tree is no build tree" >&2
  exit 2
fi

if [ "$build_tree" = 1 ]; then
  (
    cd "$source_dir"
    bash scripts/install-deps.sh
    # A clone in another folder still finds what an earlier build compiled.
    export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
    if [ ! -f "$tree/CMakeCache.txt" ]; then
      if [ "$kind" = asan ]; then
        cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
          -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
          -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only \
          -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
          -DBRV_SANITIZE=address -DBRV_FUZZ=ON -DBRV_WERROR=ON \
          -DBRV_TESTS=ON -DBRV_BENCH=ON
      else
        cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DBRV_TESTS=ON -DBRV_BENCH=ON -DBRV_FUZZ=OFF
      fi
    fi
    cmake --build "$tree" -j "$jobs"
  )
fi
# As scripts/test.sh runs the sanitizer tree.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Sound servers for the cores the tests get.
eval "$(BRV_JOBS="$cores" bash scripts/sound-test-servers.sh start "$pulse_dir")"
pulse_started=1

failed_runs=0
summary=()
for ((run = 1; run <= runs; run++)); do
  for ((i = 0; i < load; i++)); do
    taskset -c "$cpus" timeout "$load_seconds" sh -c 'while :; do :; done' &
    load_pids+=($!)
  done
  log="$work/run-$run.log"
  echo "== run $run of $runs: $((cores * 2)) tests at once on cores $cpus beside $load busy loops (log: $log)"
  status=0
  taskset -c "$cpus" ctest --test-dir "$tree" -LE fuzz -j "$((cores * 2))" \
    --output-on-failure --timeout 600 \
    --resource-spec-file "$BRV_SOUND_RESOURCES" "${ctest_args[@]}" \
    > "$log" 2>&1 || status=$?
  stop_load
  grep -E '^[0-9]+% tests passed|^Total Test time' "$log" || true
  if [ "$status" -eq 0 ]; then
    summary+=("run $run: passed")
  else
    failed_runs=$((failed_runs + 1))
    # CTest's own list of what failed ("<number>:<name>" lines).
    failures=$(cut -d : -f 2- "$tree/Testing/Temporary/LastTestsFailed.log" \
      2> /dev/null | tr '\n' ' ')
    summary+=("run $run: FAILED: ${failures:-see $log (ctest status $status)}")
    # The failures' own lines, for a reader of this output only.
    sed -n '/^The following tests FAILED:/,$p' "$log"
  fi
done

echo "== load check of $tree ($kind)"
printf '%s\n' "${summary[@]}"
if [ "$failed_runs" -eq 0 ]; then
  echo "every run passed"
  remove_work=$((1 - keep))
  exit 0
fi
echo "$failed_runs of $runs runs failed; the logs are in $work"
exit 1
