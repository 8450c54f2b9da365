/*
 * Decides unit by unit what voice goes on and keeps the counts tests read. PassUnit lets parity
 * units through, asks Pass about the others, and gives the verdict and sequence number to Follow,
 * which can judge a dropped unit only when its successor arrives.
 */
#include "tests/server/voice_data_relay.h"

#include <algorithm>
#include <cstring>

#include "meeting/conference/common/pb/conf_attendee_base.pb.h"

namespace testserver {

namespace {

// The voice unit's header: sequence number, then the header word whose bit
// 20 marks a parity unit.
constexpr size_t kUnitHeaderSize = 8;
constexpr uint32_t kParityBit = 1u << 20;

uint32_t UnitWord(const uint8_t* at) {
  uint32_t word;
  std::memcpy(&word, at, sizeof(word));
  return word;
}

}  // namespace

void VoiceDataRelay::set_drop_share(double share) {
  share_ = std::clamp(share, 0.0, 1.0);
  owed_ = 0;
}

bool VoiceDataRelay::Pass() {
  owed_ += share_;
  // The tolerance absorbs rounding: ten additions of 0.1 give 0.9999999999999999, and the tenth
  // unit must still be dropped.
  if (owed_ >= 1.0 - 1e-9) {
    // Keeping the remainder holds the average: a share of 0.3 drops units 4, 7 and 10.
    owed_ -= 1.0;
    ++stats_.dropped;
    return false;
  }
  ++stats_.relayed;
  return true;
}

bool VoiceDataRelay::PassUnit(uint32_t stream_id,
                              const uint8_t* unit,
                              size_t length) {
  if (!unit || length < kUnitHeaderSize)
    return Pass();
  // Returning before Pass leaves owed_ alone, so parity units do not shift which audio units are
  // dropped.
  if (UnitWord(unit + 4) & kParityBit) {
    ++stats_.parity_relayed;
    return true;
  }
  const bool passed = Pass();
  Follow(stream_id, UnitWord(unit), !passed);
  return passed;
}

void VoiceDataRelay::Follow(uint32_t stream_id,
                            uint32_t sequence,
                            bool dropped) {
  auto it = recent_.find(stream_id);
  if (it == recent_.end()) {
    if (recent_.size() >= kMaxFollowedStreams)
      return;
    it = recent_.emplace(stream_id, Recent()).first;
  }
  Recent& recent = it->second;
  VoiceStreamRelayStats& stream = stats_.streams[stream_id];
  ++(dropped ? stream.dropped : stream.relayed);
  if (dropped && stream.dropped_sequences.size() < kMaxDroppedSequences)
    stream.dropped_sequences.push_back(sequence);
  // [1] is the unit before this one, [0] the one before that.
  if (!dropped && recent.known == 2 && recent.dropped[1] &&
      !recent.dropped[0] && recent.sequence[1] + 1 == sequence &&
      recent.sequence[0] + 2 == sequence) {
    // With 5 relayed, 6 dropped and 7 relayed, unit 6 is counted when 7 arrives; a gap, a
    // reordering or a second loss beside it prevents that.
    ++stats_.dropped_with_neighbours;
    ++stream.dropped_with_neighbours;
  }
  recent.sequence[0] = recent.sequence[1];
  recent.dropped[0] = recent.dropped[1];
  recent.sequence[1] = sequence;
  recent.dropped[1] = dropped;
  recent.known = std::min(recent.known + 1, 2);
}

void VoiceDataRelay::OnQualityReport(BodyReader& reader) {
  conf::ConfAttendeeBase identity;
  reader.Record(&identity);
  VoiceQualityReport report;
  report.account = identity.account();
  report.good = reader.Bool();
  if (stats_.reports.size() < kMaxReports)
    stats_.reports.push_back(report);
}

}  // namespace testserver
