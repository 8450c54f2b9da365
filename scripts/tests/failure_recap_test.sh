#!/usr/bin/env bash
# Checks scripts/failure-recap.py on a CTest log of its own: a failed
# GoogleTest program's failure points come out with what they expected and
# none of its noise, a crashed one with its last words, a passed one not at
# all; the line budget holds; a tree without a log is no error.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/brv-failure-recap.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

block() { # block NAME RESULT OUTPUT-LINE...
  local name=$1 result=$2
  shift 2
  printf '%s\n' "1/3 Testing: $name" "1/3 Test: $name" \
    "Command: \"/bin/t\" \"--gtest_filter=$name\"" "Directory: /" \
    "\"$name\" start time: Dec 31 05:08 UTC" "Output:" \
    "----------------------------------------------------------" "$@" \
    "<end of output>" "Test time =   0.50 sec" \
    "----------------------------------------------------------" \
    "Test $result." "\"$name\" end time: Dec 31 05:08 UTC" \
    "----------------------------------------------------------" ""
}

mkdir -p "$work/tree/Testing/Temporary"
{
  echo "Start testing: Dec 31 05:08 UTC"
  block Room.Records Failed "[ RUN      ] Room.Records" \
    "[1:1:INFO:drive_base.cc(108)] noise" \
    "/src/room_test.cc:812: Failure" "Expected: (power) > (0.005), actual: 0.001 vs 0.005" \
    "bob" "[1:1:INFO:drive_base.cc(108)] more noise" "[2:2:INFO:x.cc(1)] noise" \
    "/src/room_test.cc:900: Failure" "Value of: summary.is_object()" \
    "  Actual: false" "Expected: true" "[  FAILED  ] Room.Records (3000 ms)"
  block Quiet.Passes Passed "[ RUN      ] Quiet.Passes" "/src/quiet.cc:1: Failure"
  block Crashy.Aborts Failed "[ RUN      ] Crashy.Aborts" "about to abort"
} > "$work/tree/Testing/Temporary/LastTest.log"

expect() { # expect WHAT CONDITION
  if ! eval "$2"; then
    echo "FAIL: $1"
    echo "$out"
    failures=$((failures + 1))
  fi
}

out=$(python3 "$repo/scripts/failure-recap.py" "$work/tree")
expect "the failed test is named" 'grep -qx -- "-- Room.Records" <<< "$out"'
expect "both failure points" '[ "$(grep -c ": Failure" <<< "$out")" -eq 2 ]'
expect "what the first expected" 'grep -qF "actual: 0.001 vs 0.005" <<< "$out" && grep -qx "   bob" <<< "$out"'
expect "what the second expected" 'grep -qF "Value of: summary.is_object()" <<< "$out"'
expect "no log noise" '! grep -q "noise" <<< "$out"'
expect "the passed test is left out" '! grep -q "Quiet" <<< "$out"'
expect "the crash's last words and time" 'grep -qF "about to abort" <<< "$out" && grep -qF "Test time" <<< "$out"'

out=$(python3 "$repo/scripts/failure-recap.py" "$work/tree" --lines 6)
expect "the line budget" '[ "$(wc -l <<< "$out")" -le 6 ] && grep -qx -- "-- Room.Records" <<< "$out"'

out=$(python3 "$repo/scripts/failure-recap.py" "$work/none" 2>&1)
status=$?
expect "no log is no error" '[ "$status" -eq 0 ] && grep -qF "no test log" <<< "$out"'

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
