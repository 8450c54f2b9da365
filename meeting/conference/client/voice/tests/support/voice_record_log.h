// What a voice record manager tells its observers, as "+account" and
// "-account", for the record managers' tests. Take() first runs the
// posted notifications. One thread.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_RECORD_LOG_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_RECORD_LOG_H_

#include <string>
#include <utility>
#include <vector>

#include "base/run_loop.h"
#include "meeting/conference/client/voice/voice_record_notifier.h"

namespace conf {

class VoiceRecordLog : public VoiceRecordAccountObserver {
 public:
  void OnRecordAccountAdded(const std::string& account) override {
    events.push_back("+" + account);
  }
  void OnRecordAccountRemoved(const std::string& account) override {
    events.push_back("-" + account);
  }
  std::vector<std::string> Take() {
    base::RunLoop().RunUntilIdle();
    return std::exchange(events, {});
  }
  std::vector<std::string> events;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_RECORD_LOG_H_
