// The shared data of one participant for voice tests without the business
// module: the own attendee, the other attendees (display text "<account>
// shown"), and the room's conference id and key text.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_SHARED_DATA_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_SHARED_DATA_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/single_thread_task_runner.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/conf_shared_data.h"

namespace conf {

class VoiceSharedData : public BasicConfSharedData {
 public:
  // On a thread with a task runner.
  VoiceSharedData(const std::string& own,
                  const std::vector<std::string>& others,
                  uint32_t conference_id,
                  const std::string& token);
  ~VoiceSharedData() override;

  scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() override;
  bool IsInConference() const override { return true; }
  std::vector<std::string> ResolveHost(const std::string& host) override;

 private:
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
};

QConfVoiceSpeaker MakeVoiceSpeaker(const std::string& account,
                                   uint32_t stream_id);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_TESTS_SUPPORT_VOICE_SHARED_DATA_H_
