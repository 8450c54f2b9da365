#!/usr/bin/env bash
# Starts a private PulseAudio server for the sound tests: a null sink
# "brv_null" (the speakers; its monitor source records what is played), a
# second null sink "brv_mic" whose monitor is offered as the source
# "brv_mic_in" (the microphone: what a test plays into brv_mic is captured
# from brv_mic_in), and a native socket in a private folder; nothing else (no
# X11, no hardware, no saved state). Prints the two lines to export, e.g.
#   eval "$(scripts/pulse-test-server.sh start build/pulse)"
# and stops the server again with
#   scripts/pulse-test-server.sh stop build/pulse
# Works as root (as in CI) and as a user.
set -euo pipefail

cmd=${1:-}
dir=${2:-}
if [ -z "$cmd" ] || [ -z "$dir" ]; then
  echo "usage: $0 start|stop <private folder>" >&2
  exit 2
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
runtime="$dir/runtime"
socket="$dir/native"
pidfile="$dir/pulse.pid"

case "$cmd" in
  start)
    if ! command -v pulseaudio > /dev/null; then
      echo "pulseaudio is not installed" >&2
      exit 1
    fi
    if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2> /dev/null; then
      echo "export PULSE_RUNTIME_PATH='$runtime' PULSE_SERVER='unix:$socket'"
      exit 0
    fi
    mkdir -p "$runtime" "$dir/state"
    chmod 700 "$runtime"
    rm -f "$socket"
    # -n: no default.pa; --system=false with a private runtime folder keeps
    # a root server from touching the system-wide instance.
    PULSE_RUNTIME_PATH="$runtime" PULSE_STATE_PATH="$dir/state" \
      HOME="$dir" XDG_CONFIG_HOME="$dir/state" \
      pulseaudio --daemonize=no --system=false --exit-idle-time=-1 \
        --disallow-exit --disallow-module-loading=false -n \
        --use-pid-file=false --log-target=file:"$dir/pulse.log" \
        --load="module-null-sink sink_name=brv_null rate=48000 channels=2" \
        --load="module-null-sink sink_name=brv_mic rate=48000 channels=2" \
        --load="module-remap-source source_name=brv_mic_in master=brv_mic.monitor" \
        --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
        < /dev/null > /dev/null 2>&1 &
    echo $! > "$pidfile"
    for _ in $(seq 1 100); do
      [ -S "$socket" ] && break
      if ! kill -0 "$(cat "$pidfile")" 2> /dev/null; then
        echo "pulseaudio did not start; see $dir/pulse.log" >&2
        exit 1
      fi
      sleep 0.05
    done
    if [ ! -S "$socket" ]; then
      echo "pulseaudio did not open $socket; see $dir/pulse.log" >&2
      exit 1
    fi
    echo "export PULSE_RUNTIME_PATH='$runtime' PULSE_SERVER='unix:$socket'"
    ;;
  stop)
    if [ -f "$pidfile" ]; then
      pid=$(cat "$pidfile")
      kill "$pid" 2> /dev/null || true
      for _ in $(seq 1 100); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.05
      done
      rm -f "$pidfile"
    fi
    ;;
  *)
    echo "usage: $0 start|stop <private folder>" >&2
    exit 2
    ;;
esac
