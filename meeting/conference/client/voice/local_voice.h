// The participant's own voice stream: the speaker record the server
// assigned, the stream's key and cipher, the sequence number and parity
// builder of the send path, the per-second counters, and the fan-out of
// the own encoded and decoded audio (VoiceStreamCallbackDispatcher).
// Called with the voice module's lock held; the callback lists have locks
// of their own.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_LOCAL_VOICE_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_LOCAL_VOICE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "meeting/conference/client/voice/voice_stream_callback_dispatcher.h"
#include "meeting/conference/client/voice/voice_stream_counters.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/media_data/stream_key.h"
#include "meeting/conference/common/media_data/voice_redundancy_encoder.h"

namespace conf {

class LocalVoice : public VoiceStreamCallbackDispatcher {
 public:
  LocalVoice();
  ~LocalVoice() override;

  bool IsLocal() const override { return true; }
  std::string GetAccount() const override { return std::string(); }

  // Takes the speaker, derives its key with `salt`, restarts the sequence
  // (the next data unit carries 0) and forgets the previous unit. False
  // when the stream's cipher could not be set up (keyed() stays false).
  bool SetSpeaker(const QConfVoiceSpeaker& speaker, std::string_view salt);
  // The stream's cipher is set up: its units can be sent.
  bool keyed() const { return cipher_.initialized(); }
  // Back to no stream: stream id -1, inactive, counters 0.
  void ClearSpeaker();

  bool Encrypt(std::string_view plaintext, std::string* ciphertext);
  // The data unit (sequence, header, payload) of the next sequence number;
  // false with the sequence unchanged for a payload over 1280 bytes.
  bool BuildDataUnit(int32_t sub_stream_id,
                     int32_t packet_time_code,
                     const std::string& payload,
                     std::string* unit);
  // The parity unit of this payload and the previous one, whatever their
  // packet time codes (false for the first payload after a reset, or when
  // a length does not fit the parity header); call after BuildDataUnit for
  // the same payload. The header holds the newer unit's code: a receiver
  // rebuilds the older one with the code of its own parity unit.
  bool BuildParityUnit(int32_t sub_stream_id,
                       int32_t packet_time_code,
                       const std::string& payload,
                       std::string* unit);
  // Whether the parity builder holds a unit, so that the next one is owed
  // a parity unit.
  bool HoldsParityUnit() const { return parity_.has_previous(); }
  void ResetParity() { parity_.Reset(); }

  int32_t stream_id() const {
    return static_cast<int32_t>(speaker_.Get().stream_id());
  }
  bool has_stream() const { return stream_id() != -1; }
  const QConfVoiceSpeaker& speaker() const { return speaker_; }
  int32_t sequence() const { return sequence_; }

  bool active = false;
  bool record_local_packets = false;
  VoiceStreamCounters counters;
  std::vector<uint32_t> level_history;

 private:
  QConfVoiceSpeaker speaker_;
  int32_t sequence_ = -1;
  VoiceRedundancyEncoder parity_;
  StreamCipher cipher_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_LOCAL_VOICE_H_
