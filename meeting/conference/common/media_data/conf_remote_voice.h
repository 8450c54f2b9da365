// The base of a received voice stream: its speaker record, its redundancy
// receive buffer (handing out audio payloads) and the stream's key and
// cipher. The voice module derives its remote voice stream from it. Lives
// on the voice module's receiving thread.
#ifndef MEETING_CONFERENCE_COMMON_MEDIA_DATA_CONF_REMOTE_VOICE_H_
#define MEETING_CONFERENCE_COMMON_MEDIA_DATA_CONF_REMOTE_VOICE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/media_data/stream_key.h"
#include "meeting/conference/common/media_data/voice_receive_buffer.h"

namespace conf {

class ConfRemoteVoice {
 public:
  // Copies the speaker and derives its key with the conference token.
  ConfRemoteVoice(const QConfVoiceSpeaker& speaker, std::string_view salt);
  ConfRemoteVoice(const ConfRemoteVoice&) = delete;
  ConfRemoteVoice& operator=(const ConfRemoteVoice&) = delete;
  virtual ~ConfRemoteVoice();

  // Hands the packet to the receive buffer. False for a rejected packet;
  // else true with the number of frames written in `count` (`frames` has
  // room for `count` on entry, at least 10).
  bool InsertPacket(const uint8_t* packet,
                    size_t length,
                    VoiceFrame* frames,
                    int* count);

  bool Decrypt(const uint8_t* data, size_t length, std::string* output);

  const QConfVoiceSpeaker& speaker() const { return speaker_; }
  VoiceReceiveBuffer* receive_buffer() { return receive_buffer_.get(); }
  bool has_key() const { return cipher_.initialized(); }

  uint16_t first_value() const { return first_value_; }
  void set_first_value(uint16_t value) { first_value_ = value; }
  uint16_t second_value() const { return second_value_; }
  void set_second_value(uint16_t value) { second_value_ = value; }

 private:
  uint16_t first_value_ = 0;
  uint16_t second_value_ = 0;
  QConfVoiceSpeaker speaker_;
  std::unique_ptr<VoiceReceiveBuffer> receive_buffer_;
  StreamCipher cipher_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_MEDIA_DATA_CONF_REMOTE_VOICE_H_
