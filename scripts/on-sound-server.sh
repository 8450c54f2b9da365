#!/usr/bin/env bash
# Runs a sound test (the rest of the command line) on a private sound server
# of scripts/sound-test-servers.sh: the one CTest gave it as its resource.
#   on-sound-server.sh [--shared] <command...>
# Without --shared the test holds a "sound_server" for itself: it listens to
# what it plays, or changes the server's devices. With --shared it holds one
# slot of a "shared_sound" server, beside other tests that need sound devices
# but check nothing they play or capture. When CTest ran without the
# resource file, either kind runs on the server PULSE_SERVER names, held
# with a lock so that no other sound test plays into it meanwhile.
set -euo pipefail

kind=SOUND_SERVER
prefix=""
if [ "${1:-}" = "--shared" ]; then
  shift
  kind=SHARED_SOUND
  prefix="shared-"
fi
slot_variable="CTEST_RESOURCE_GROUP_0_$kind"
slot=${!slot_variable:-}
if [ -n "$slot" ]; then
  # CTest writes "id:<id>,slots:<n>".
  id=${slot#id:}
  id=${id%%,*}
  if [ -z "${BRV_SOUND_SERVERS:-}" ] || ! [[ "$id" =~ ^[0-9]+$ ]]; then
    echo "on-sound-server: no server for slot '$slot' (BRV_SOUND_SERVERS is not set)" >&2
    exit 1
  fi
  server="$BRV_SOUND_SERVERS/$prefix$id"
  if [ ! -S "$server/native" ]; then
    echo "on-sound-server: the sound server of slot $prefix$id does not run ($server)" >&2
    exit 1
  fi
  export PULSE_SERVER="unix:$server/native" PULSE_RUNTIME_PATH="$server/runtime"
  exec "$@"
fi

case "${PULSE_SERVER:-}" in
  unix:/*)
    # The lock is held by the open descriptor, which the test inherits, until
    # the test and whatever it started have ended.
    if { exec 9> "${PULSE_SERVER#unix:}.lock"; } 2> /dev/null; then
      flock 9
    fi
    ;;
esac
exec "$@"
