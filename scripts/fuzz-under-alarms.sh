#!/bin/sh
# Runs a libFuzzer target on its seeds for a few seconds while its process
# gets SIGALRM every few milliseconds, as libFuzzer's own timeout alarm
# comes now and then: a target whose waits take an interrupted system call
# for an answer fails here at once instead of once in a long campaign.
#
#   scripts/fuzz-under-alarms.sh <fuzzer> <work folder> <seed folder> <seconds>
set -u
fuzzer=$1
work=$2
seeds=$3
seconds=$4
mkdir -p "$work"
log="$work.log"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  "$work" "$seeds" >"$log" 2>&1 &
pid=$!
# The signal is libFuzzer's only once it has set itself up, which it says
# once the seeds have run.
waited=0
until grep -q INITED "$log" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || break
  waited=$((waited + 1))
  [ "$waited" -gt 2400 ] && break
  sleep 0.05
done
while kill -ALRM "$pid" 2>/dev/null; do
  sleep 0.005
done
wait "$pid"
status=$?
[ "$status" -eq 0 ] || tail -n 60 "$log"
exit "$status"
