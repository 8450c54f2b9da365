// The voice data server's media side: which 904 units go on to the room
// (a test can have a share of the audio units dropped on purpose, spread
// evenly over them: with a share of 0.1 every tenth audio unit is lost;
// parity units always go on, so a receiver can rebuild what was dropped)
// and what the clients' receive-quality reports (905) said. Lives on the
// servers' thread with its data server; tests reach it through TestServer.
#ifndef TESTS_SERVER_VOICE_DATA_RELAY_H_
#define TESTS_SERVER_VOICE_DATA_RELAY_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/server/wire.h"

namespace testserver {

struct VoiceQualityReport {
  std::string account;  // as the report's identity names it
  bool good = false;
};

// What became of one stream's audio units.
struct VoiceStreamRelayStats {
  int64_t relayed = 0;
  int64_t dropped = 0;
  int64_t dropped_with_neighbours = 0;
  // The sequence numbers of the dropped units, in the order they came (the
  // first kMaxDroppedSequences of them), so that a receiver's loss over a
  // range of numbers can be checked against what was dropped in it.
  std::vector<uint32_t> dropped_sequences;
};

struct VoiceRelayStats {
  // Audio units.
  int64_t relayed = 0;
  int64_t dropped = 0;
  // Dropped audio units whose predecessor and successor in their stream
  // were relayed: those a receiver can rebuild from either side.
  int64_t dropped_with_neighbours = 0;
  // Parity units (all relayed).
  int64_t parity_relayed = 0;
  std::vector<VoiceQualityReport> reports;
  // The same by stream id, for the streams whose neighbours are followed.
  std::map<uint32_t, VoiceStreamRelayStats> streams;
};

class VoiceDataRelay {
 public:
  static constexpr size_t kMaxReports = 4096;
  // Streams whose neighbours are followed; units of further streams are
  // relayed and dropped as usual but not followed.
  static constexpr size_t kMaxFollowedStreams = 4096;
  // Dropped sequence numbers kept per followed stream.
  static constexpr size_t kMaxDroppedSequences = 16384;

  // 0 (nothing dropped) to 1 (everything); other values are clamped.
  void set_drop_share(double share);
  double drop_share() const { return share_; }

  // Whether the next audio unit goes on; counts it either way.
  bool Pass();
  // Whether the unit of `stream_id` (a 904 body after its conference and
  // stream ids: sequence number and header word in the sender's byte
  // order, then the payload) goes on. A unit too short for its header is
  // taken as audio without a sequence number.
  bool PassUnit(uint32_t stream_id, const uint8_t* unit, size_t length);
  // A 905 body after its conference id: the identity and the report.
  void OnQualityReport(BodyReader& reader);

  const VoiceRelayStats& stats() const { return stats_; }

 private:
  // The last two audio units of a stream and what became of them.
  struct Recent {
    uint32_t sequence[2] = {0, 0};
    bool dropped[2] = {false, false};
    int known = 0;
  };
  void Follow(uint32_t stream_id, uint32_t sequence, bool dropped);

  double share_ = 0;
  double owed_ = 0;
  VoiceRelayStats stats_;
  std::map<uint32_t, Recent> recent_;
};

}  // namespace testserver

#endif  // TESTS_SERVER_VOICE_DATA_RELAY_H_
