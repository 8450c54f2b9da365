#include "tests/server/voice_data_relay.h"

#include <algorithm>

#include "meeting/conference/common/pb/conf_attendee_base.pb.h"

namespace testserver {

void VoiceDataRelay::set_drop_share(double share) {
  share_ = std::clamp(share, 0.0, 1.0);
  owed_ = 0;
}

bool VoiceDataRelay::Pass() {
  owed_ += share_;
  if (owed_ >= 1.0 - 1e-9) {
    owed_ -= 1.0;
    ++stats_.dropped;
    return false;
  }
  ++stats_.relayed;
  return true;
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
