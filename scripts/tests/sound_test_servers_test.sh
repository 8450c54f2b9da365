#!/usr/bin/env bash
# Checks the sound tests' private servers: scripts/sound-test-servers.sh
# starts one server per slot, as many shared ones, and a resource file CTest
# accepts, and scripts/on-sound-server.sh runs a test on the slot's server
# alone, a shared test on its shared server, or, without a slot, either on
# the environment's server under a lock.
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
check "the resource file lists three slots and three shared servers" python3 -c '
import json, sys
spec = json.load(open(sys.argv[1]))
local = spec["local"][0]
ids = [s["id"] for s in local["sound_server"]]
own = all(s["slots"] == 1 for s in local["sound_server"])
shared = [s["id"] for s in local["shared_sound"]]
places = all(s["slots"] > 1 for s in local["shared_sound"])
sys.exit(0 if ids == shared == ["0", "1", "2"] and own and places and
         spec["version"]["major"] == 1 else 1)' \
  "$BRV_SOUND_RESOURCES"

for id in 0 1 2; do
  check "slot $id runs on its own server" [ "$(server_of \
    CTEST_RESOURCE_GROUP_0_SOUND_SERVER="id:$id,slots:1" \
    BRV_SOUND_SERVERS="$BRV_SOUND_SERVERS")" = "unix:$work/pulse/$id/native" ]
done

for id in 0 2; do
  check "shared slot $id runs on its shared server" [ "$(env -u PULSE_SERVER \
    -u PULSE_RUNTIME_PATH CTEST_RESOURCE_GROUP_0_SHARED_SOUND="id:$id,slots:1" \
    BRV_SOUND_SERVERS="$BRV_SOUND_SERVERS" bash "$scripts/on-sound-server.sh" \
    --shared pactl info 2> /dev/null | sed -n 's/^Server String: //p')" = \
    "unix:$work/pulse/shared-$id/native" ]
done
check "a shared test ignores an own slot's variable" [ "$(env -u PULSE_SERVER \
  -u PULSE_RUNTIME_PATH CTEST_RESOURCE_GROUP_0_SHARED_SOUND="id:1,slots:1" \
  CTEST_RESOURCE_GROUP_0_SOUND_SERVER="id:0,slots:1" \
  BRV_SOUND_SERVERS="$BRV_SOUND_SERVERS" bash "$scripts/on-sound-server.sh" \
  --shared pactl info 2> /dev/null | sed -n 's/^Server String: //p')" = \
  "unix:$work/pulse/shared-1/native" ]
check "a shared slot without a running server is refused" bash -c "
  ! CTEST_RESOURCE_GROUP_0_SHARED_SOUND=id:7,slots:1 BRV_SOUND_SERVERS='$BRV_SOUND_SERVERS' \
    bash '$scripts/on-sound-server.sh' --shared true 2> /dev/null"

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
# A shared test without its slot takes the same lock: outside CTest's
# resource file nothing keeps it off a server a listening test uses.
(
  env -u CTEST_RESOURCE_GROUP_0_SHARED_SOUND bash "$scripts/on-sound-server.sh" \
    --shared bash -c "echo up > '$work/started'; read -r _ < '$work/release'"
) &
holder=$!
read -r _ < "$work/started"
check "a shared test without a slot holds the lock too" \
  bash -c "! flock -n '$lock' true"
echo go > "$work/release"
wait "$holder"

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
  add_test(NAME shared\${i} COMMAND bash "$scripts/on-sound-server.sh" --shared
    bash -c "pactl info | sed -n 's/^Server String: //p' > '$work/shared.\${i}'")
  set_tests_properties(shared\${i} PROPERTIES RESOURCE_GROUPS shared_sound:1)
endforeach()
CMAKE
cmake -S "$work/project" -B "$work/project/build" > /dev/null
check "CTest runs six entries on three slots, six on the shared ones" ctest --test-dir "$work/project/build" \
  -j 6 --resource-spec-file "$BRV_SOUND_RESOURCES" --output-on-failure -Q
check "each entry saw one of the three servers" bash -c "
  cat '$work'/seen.* | grep -c -E '^unix:$work/pulse/[012]/native\$' | grep -qx 6"
check "each shared entry saw a shared server" bash -c "
  cat '$work'/shared.* | grep -c -E '^unix:$work/pulse/shared-[012]/native\$' | grep -qx 6"

# A smaller start stops the servers of the slots it no longer offers.
bash "$scripts/sound-test-servers.sh" start "$work/pulse" 1 > /dev/null
check "a start with fewer slots stops the others" bash -c "
  ! PULSE_SERVER='unix:$work/pulse/2/native' pactl info > /dev/null 2>&1"
check "and the shared servers beyond them" bash -c "
  ! PULSE_SERVER='unix:$work/pulse/shared-2/native' pactl info > /dev/null 2>&1"
check "and keeps slot 0" env PULSE_SERVER="unix:$work/pulse/0/native" pactl info > /dev/null 2>&1
check "and shared server 0" env PULSE_SERVER="unix:$work/pulse/shared-0/native" pactl info > /dev/null 2>&1
bash "$scripts/sound-test-servers.sh" stop "$work/pulse" > /dev/null
check "a stop stops the shared servers too" bash -c "
  ! PULSE_SERVER='unix:$work/pulse/shared-0/native' pactl info > /dev/null 2>&1"

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
