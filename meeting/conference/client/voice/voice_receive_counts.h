// What the module received of one remote voice stream since the stream was
// made, and the receive side of a remote voice as the module reports it:
// the units that arrived and those the parity repair rebuilt, with the loss
// window the reception quality report weighs. Plain values; the counts are
// guarded by the voice module's lock.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECEIVE_COUNTS_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECEIVE_COUNTS_H_

#include <algorithm>
#include <cstdint>
#include <string>

namespace conf {

struct VoiceReceiveCounts {
  // Audio and parity units that arrived (the parity buffer takes a parity
  // unit only when it lacks one of the pair: of two units it holds it
  // builds the parity itself).
  int64_t units = 0;
  int64_t parity_units = 0;
  // Audio units the parity buffer handed out: those that arrived and those
  // it rebuilt from a neighbour and the pair's parity unit.
  int64_t delivered = 0;

  // The units handed out that never arrived.
  int64_t recovered() const { return std::max<int64_t>(0, delivered - units); }
};

struct RemoteVoiceReceiveStats {
  std::string account;
  int32_t stream_id = -1;
  VoiceReceiveCounts counts;
  // The loss window since the last reset of the parity buffer: its first
  // and newest sequence numbers, and the share of the positions in between
  // whose audio unit did not arrive (rebuilt ones count as lost); -1 while
  // the window has no span.
  bool window_started = false;
  int32_t window_base = 0;
  int32_t window_highest = 0;
  double loss = -1;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_VOICE_RECEIVE_COUNTS_H_
