#!/usr/bin/env bash
# Checks the sound tests' private servers: scripts/sound-test-servers.sh
# starts one server per slot and a resource file CTest accepts, and
# scripts/on-sound-server.sh runs a test on the slot's server alone, or,
# without a slot, on the environment's server under a lock.
set -uo pipefail
scripts=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/brv-sound-slots.XXXXXX)
failures=0
checks=0
cleanup() {
  bash "$scripts/sound-test-servers.sh" stop "$work/pulse" > /dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

check() {
  local what=$1
  shift
  checks=$((checks + 1))
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}

server_of() { # the server string pactl reports inside the wrapper
  env -u PULSE_SERVER -u PULSE_RUNTIME_PATH "$@" bash "$scripts/on-sound-server.sh" \
    pactl info 2> /dev/null | sed -n 's/^Server String: //p'
}

exports=$(bash "$scripts/sound-test-servers.sh" start "$work/pulse" 3) || {
  echo "FAILED: the servers did not start"
  exit 1
}
eval "$exports"
check "server 0 is the default" [ "$PULSE_SERVER" = "unix:$work/pulse/0/native" ]
check "the resource file lists three slots" python3 -c '
import json, sys
spec = json.load(open(sys.argv[1]))
ids = [s["id"] for s in spec["local"][0]["sound_server"]]
sys.exit(0 if ids == ["0", "1", "2"] and spec["version"]["major"] == 1 else 1)' \
  "$BRV_SOUND_RESOURCES"

for id in 0 1 2; do
  check "slot $id runs on its own server" [ "$(server_of \
    CTEST_RESOURCE_GROUP_0_SOUND_SERVER="id:$id,slots:1" \
    BRV_SOUND_SERVERS="$BRV_SOUND_SERVERS")" = "unix:$work/pulse/$id/native" ]
done

# What one slot's test loads stays on its server.
PULSE_SERVER="unix:$work/pulse/1/native" pactl load-module module-null-sink \
  sink_name=brv_only_on_1 > /dev/null
sinks_of() {
  PULSE_SERVER="unix:$work/pulse/$1/native" pactl list short sinks | cut -f2
}
check "a sink loaded on server 1 is there" grep -qx brv_only_on_1 <(sinks_of 1)
check "and not on server 0" bash -c "! grep -qx brv_only_on_1 <(PULSE_SERVER='unix:$work/pulse/0/native' pactl list short sinks | cut -f2)"

check "a slot without a running server is refused" bash -c "
  ! CTEST_RESOURCE_GROUP_0_SOUND_SERVER=id:9,slots:1 BRV_SOUND_SERVERS='$BRV_SOUND_SERVERS' \
    bash '$scripts/on-sound-server.sh' true 2> /dev/null"
check "a slot without the servers' folder is refused" bash -c "
  ! env -u BRV_SOUND_SERVERS CTEST_RESOURCE_GROUP_0_SOUND_SERVER=id:0,slots:1 \
    bash '$scripts/on-sound-server.sh' true 2> /dev/null"

# Without a slot the test holds the environment's server's lock until it
# ends: a second holder cannot take it meanwhile.
mkfifo "$work/started" "$work/release"
(
  env -u CTEST_RESOURCE_GROUP_0_SOUND_SERVER bash "$scripts/on-sound-server.sh" \
    bash -c "echo up > '$work/started'; read -r _ < '$work/release'"
) &
holder=$!
read -r _ < "$work/started"
lock="$work/pulse/0/native.lock"
check "without a slot the server's lock is held while the test runs" \
  bash -c "! flock -n '$lock' true"
echo go > "$work/release"
wait "$holder"
check "and released when it ends" flock -n "$lock" true

# CTest takes the resource file and hands each entry a slot of its own.
mkdir -p "$work/project"
cat > "$work/project/CMakeLists.txt" << CMAKE
cmake_minimum_required(VERSION 3.20)
project(slots NONE)
enable_testing()
foreach(i 1 2 3 4 5 6)
  add_test(NAME entry\${i} COMMAND bash "$scripts/on-sound-server.sh"
    bash -c "pactl info | sed -n 's/^Server String: //p' > '$work/seen.\${i}'")
  set_tests_properties(entry\${i} PROPERTIES RESOURCE_GROUPS sound_server:1)
endforeach()
CMAKE
cmake -S "$work/project" -B "$work/project/build" > /dev/null
check "CTest runs six entries on three slots" ctest --test-dir "$work/project/build" \
  -j 6 --resource-spec-file "$BRV_SOUND_RESOURCES" --output-on-failure -Q
check "each entry saw one of the three servers" bash -c "
  cat '$work'/seen.* | grep -c -E '^unix:$work/pulse/[012]/native\$' | grep -qx 6"

# A smaller start stops the servers of the slots it no longer offers.
bash "$scripts/sound-test-servers.sh" start "$work/pulse" 1 > /dev/null
check "a start with fewer slots stops the others" bash -c "
  ! PULSE_SERVER='unix:$work/pulse/2/native' pactl info > /dev/null 2>&1"
check "and keeps slot 0" env PULSE_SERVER="unix:$work/pulse/0/native" pactl info > /dev/null 2>&1

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
