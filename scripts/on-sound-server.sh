#!/usr/bin/env bash
# Runs a sound test (the rest of the command line) on a private sound server
# of its own: the one of scripts/sound-test-servers.sh that CTest gave it
# (its "sound_server" resource), or, when CTest ran without the resource file,
# the server PULSE_SERVER names, held with a lock so that no other sound test
# plays into it meanwhile.
set -euo pipefail

slot=${CTEST_RESOURCE_GROUP_0_SOUND_SERVER:-}
if [ -n "$slot" ]; then
  # CTest writes "id:<id>,slots:<n>".
  id=${slot#id:}
  id=${id%%,*}
  if [ -z "${BRV_SOUND_SERVERS:-}" ] || ! [[ "$id" =~ ^[0-9]+$ ]]; then
    echo "on-sound-server: no server for slot '$slot' (BRV_SOUND_SERVERS is not set)" >&2
    exit 1
  fi
  server="$BRV_SOUND_SERVERS/$id"
  if [ ! -S "$server/native" ]; then
    echo "on-sound-server: the sound server of slot $id does not run ($server)" >&2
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
