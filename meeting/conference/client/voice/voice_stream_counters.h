// The per-second traffic counters of one voice stream: messages and bytes
// of the current second, and the snapshot the one-second tick takes.
// Plain values, guarded by the voice module's lock.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_VOICE_STREAM_COUNTERS_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_VOICE_STREAM_COUNTERS_H_

#include <cstdint>

namespace conf {

struct VoiceStreamCounters {
  int32_t packet_counter = 0;
  int32_t byte_counter = 0;
  int32_t packets_last_second = 0;
  int32_t bytes_last_second = 0;

  void Count(uint32_t bytes) {
    ++packet_counter;
    byte_counter += static_cast<int32_t>(bytes);
  }
  // The tick: the current second becomes the last one.
  void Snapshot() {
    packets_last_second = packet_counter;
    bytes_last_second = byte_counter;
    packet_counter = byte_counter = 0;
  }
  void Reset() { *this = VoiceStreamCounters(); }
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_VOICE_STREAM_COUNTERS_H_
