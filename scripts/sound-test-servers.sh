#!/usr/bin/env bash
# Starts [count] private PulseAudio servers for the sound tests, one in each
# of <dir>/0 ... <dir>/<count - 1> (scripts/pulse-test-server.sh), and writes
# <dir>/resources.json, the CTest resource file that offers each of them as
# one "sound_server". A test that listens to what it played, or changes the
# server's devices, holds one server for itself (scripts/on-sound-server.sh),
# so such tests run side by side instead of one at a time. They play in real
# time, and a machine that runs many of them beside the other tests starves
# them: without a count, one server for every four cores (BRV_JOBS, or all),
# but at least two where there are two cores or more: these tests mostly wait
# on the sound clock, and with one server they ran one after another for most
# of a small machine's test time.
# As many servers again, <dir>/shared-0 ..., serve the tests that only need
# sound devices to be there (their clients play and capture, but nothing
# checks what, and no device changes): each is offered as
# $shared_slots "shared_sound" slots, so those tests never wait for one
# another, and a server's connections stay below PulseAudio's limit of 64
# (a test's room makes about five).
# Prints the lines to export, e.g.
#   eval "$(scripts/sound-test-servers.sh start build/pulse 4)"
# (PULSE_SERVER names server 0, for whatever runs outside CTest; pass
# --resource-spec-file "$BRV_SOUND_RESOURCES" to ctest) and stops them with
#   scripts/sound-test-servers.sh stop build/pulse
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
shared_slots=8

cmd=${1:-}
dir=${2:-}
cores=${BRV_JOBS:-$(nproc)}
floor=$((cores >= 2 ? 2 : 1))
count=${3:-$((cores / 4 > floor ? cores / 4 : floor))}
if [ -z "$cmd" ] || [ -z "$dir" ] || ! [[ "$count" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 start <private folder> [count] | stop <private folder>" >&2
  exit 2
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

case "$cmd" in
  start)
    # Servers of an earlier, larger start are stopped, so that no slot runs
    # without CTest knowing of it.
    for old in "$dir"/*/; do
      [ -d "$old" ] || continue
      id=$(basename "$old")
      id=${id#shared-}
      if [[ "$id" =~ ^[0-9]+$ ]] && [ "$id" -ge "$count" ]; then
        bash "$here/pulse-test-server.sh" stop "$old"
      fi
    done
    entries=()
    shared=()
    for ((i = 0; i < count; i++)); do
      exports=$(bash "$here/pulse-test-server.sh" start "$dir/$i")
      [ "$i" -eq 0 ] && first=$exports
      bash "$here/pulse-test-server.sh" start "$dir/shared-$i" > /dev/null
      entries+=("{\"id\": \"$i\", \"slots\": 1}")
      shared+=("{\"id\": \"$i\", \"slots\": $shared_slots}")
    done
    list=$(IFS=,; echo "${entries[*]}")
    shared_list=$(IFS=,; echo "${shared[*]}")
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"sound_server": [%s], "shared_sound": [%s]}]}\n' \
      "$list" "$shared_list" > "$dir/resources.json"
    echo "$first"
    echo "export BRV_SOUND_SERVERS='$dir' BRV_SOUND_RESOURCES='$dir/resources.json'"
    ;;
  stop)
    for old in "$dir"/*/; do
      [[ "$(basename "$old")" =~ ^(shared-)?[0-9]+$ ]] || continue
      bash "$here/pulse-test-server.sh" stop "$old"
    done
    ;;
  *)
    echo "usage: $0 start <private folder> [count] | stop <private folder>" >&2
    exit 2
    ;;
esac
