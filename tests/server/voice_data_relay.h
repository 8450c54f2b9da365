// The voice data server's media side: which 904 units go on to the room
// (a test can have a share of them dropped on purpose, spread evenly over
// the units: with a share of 0.1 every tenth unit is lost) and what the
// clients' receive-quality reports (905) said. Lives on the servers'
// thread with its data server; tests reach it through TestServer.
#ifndef TESTS_SERVER_VOICE_DATA_RELAY_H_
#define TESTS_SERVER_VOICE_DATA_RELAY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "tests/server/wire.h"

namespace testserver {

struct VoiceQualityReport {
  std::string account;  // as the report's identity names it
  bool good = false;
};

struct VoiceRelayStats {
  int64_t relayed = 0;
  int64_t dropped = 0;
  std::vector<VoiceQualityReport> reports;
};

class VoiceDataRelay {
 public:
  static constexpr size_t kMaxReports = 4096;

  // 0 (nothing dropped) to 1 (everything); other values are clamped.
  void set_drop_share(double share);
  double drop_share() const { return share_; }

  // Whether the next 904 unit goes on; counts it either way.
  bool Pass();
  // A 905 body after its conference id: the identity and the report.
  void OnQualityReport(BodyReader& reader);

  const VoiceRelayStats& stats() const { return stats_; }

 private:
  double share_ = 0;
  double owed_ = 0;
  VoiceRelayStats stats_;
};

}  // namespace testserver

#endif  // TESTS_SERVER_VOICE_DATA_RELAY_H_
