// The voice kind of data module: the commands that the voice module sends
// on its one channel. Each builds its body with the conference id and the
// own identity from the shared data and sends it by SendData (any thread;
// false when the channel is not logged in, as SendData says).
#ifndef MEETING_CONFERENCE_COMMON_DATA_MODULE_VOICE_DATA_MODULE_VOICE_H_
#define MEETING_CONFERENCE_COMMON_DATA_MODULE_VOICE_DATA_MODULE_VOICE_H_

#include <cstdint>

#include "base/ref_counted_memory.h"

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/data_module/data_module.h"

namespace conf {

// 905, the receive-quality report.
inline constexpr uint16_t kVoiceQualityReport = 905;
// A 904 message before its unit: 8 header bytes, conference id, stream id.
inline constexpr uint32_t kVoiceMediaHeaderSize = 16;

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
  // 905: the receive quality turned good or bad (conference id, own
  // identity, one byte).
  bool SendReceiveQualityReport(bool good);
  // 904: one media unit of the own stream (conference id, stream id, then
  // the unit appended as a block of its own, not copied); as a datagram
  // over reliable UDP, else on the channel. The message's size is added to
  // the sent total. False as SendData.
  bool SendVoiceMedia(uint32_t stream_id,
                      scoped_refptr<base::RefCountedMemory> unit,
                      bool datagram);
  // The size of a 904 message whose unit has `unit_size` bytes.
  static uint32_t VoiceMediaMessageSize(uint32_t unit_size);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_DATA_MODULE_VOICE_DATA_MODULE_VOICE_H_
