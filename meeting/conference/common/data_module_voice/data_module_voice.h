// The voice kind of data module: the commands that the voice module sends
// on its one channel. Each builds its body with the conference id and the
// own identity from the shared data and sends it by SendData (any thread;
// false when the channel is not logged in, as SendData says).
#ifndef MEETING_CONFERENCE_COMMON_DATA_MODULE_VOICE_DATA_MODULE_VOICE_H_
#define MEETING_CONFERENCE_COMMON_DATA_MODULE_VOICE_DATA_MODULE_VOICE_H_

#include <cstdint>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/data_module/data_module.h"

namespace conf {

class DataModuleVoice : public DataModule {
 public:
  explicit DataModuleVoice(ConfSharedDataInterface* shared_data);
  ~DataModuleVoice() override;

  // 900: the own voice stream starts (and again after each login).
  bool SendRegSpeakerRequest(const QConfVoiceSpeaker& speaker);
  // 902: the own voice stream ends.
  bool SendUnregSpeakerRequest(const QConfVoiceSpeaker& speaker);
  // 906 and 907: a voice value and the voice state (conference id, own
  // identity, value); a value of 0 is still sent in full.
  bool SendVoiceCommand906(int32_t value);
  bool SendVoiceCommand907(int32_t value);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_DATA_MODULE_VOICE_DATA_MODULE_VOICE_H_
