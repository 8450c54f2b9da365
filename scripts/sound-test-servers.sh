#!/usr/bin/env bash
# Starts [count] private PulseAudio servers for the sound tests, one in each
# of <dir>/0 ... <dir>/<count - 1> (scripts/pulse-test-server.sh), and writes
# <dir>/resources.json, the CTest resource file that offers each of them as
# one "sound_server". A test that plays and records holds one server for
# itself (scripts/on-sound-server.sh), so such tests run side by side instead
# of one at a time. They play in real time, and a machine that runs many of
# them beside the other tests starves them: without a count, one server for
# every four cores (BRV_JOBS, or all), at least one. Prints the lines to
# export, e.g.
#   eval "$(scripts/sound-test-servers.sh start build/pulse 4)"
# (PULSE_SERVER names server 0, for whatever runs outside CTest; pass
# --resource-spec-file "$BRV_SOUND_RESOURCES" to ctest) and stops them with
#   scripts/sound-test-servers.sh stop build/pulse
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

cmd=${1:-}
dir=${2:-}
cores=${BRV_JOBS:-$(nproc)}
count=${3:-$((cores / 4 > 1 ? cores / 4 : 1))}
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
      if [[ "$id" =~ ^[0-9]+$ ]] && [ "$id" -ge "$count" ]; then
        bash "$here/pulse-test-server.sh" stop "$old"
      fi
    done
    entries=()
    for ((i = 0; i < count; i++)); do
      exports=$(bash "$here/pulse-test-server.sh" start "$dir/$i")
      [ "$i" -eq 0 ] && first=$exports
      entries+=("{\"id\": \"$i\", \"slots\": 1}")
    done
    list=$(IFS=,; echo "${entries[*]}")
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"sound_server": [%s]}]}\n' \
      "$list" > "$dir/resources.json"
    echo "$first"
    echo "export BRV_SOUND_SERVERS='$dir' BRV_SOUND_RESOURCES='$dir/resources.json'"
    ;;
  stop)
    for old in "$dir"/*/; do
      [[ "$(basename "$old")" =~ ^[0-9]+$ ]] || continue
      bash "$here/pulse-test-server.sh" stop "$old"
    done
    ;;
  *)
    echo "usage: $0 start <private folder> [count] | stop <private folder>" >&2
    exit 2
    ;;
esac
