#include "meeting/conference/client/voice/local_voice.h"

#include "meeting/conference/common/media_data/voice_packet.h"

namespace conf {

LocalVoice::LocalVoice() {
  speaker_.Mutable()->set_stream_id(-1);
}

LocalVoice::~LocalVoice() = default;

bool LocalVoice::SetSpeaker(const QConfVoiceSpeaker& speaker,
                            std::string_view salt) {
  if (&speaker != &speaker_)
    speaker_ = speaker;
  const bool keyed =
      cipher_.Init(speaker_.Get().account(),
                   static_cast<uint32_t>(speaker_.Get().stream_id()), salt);
  sequence_ = -1;
  ResetParity();
  level_history.clear();
  return keyed;
}

void LocalVoice::ClearSpeaker() {
  speaker_.Mutable()->set_stream_id(-1);
  active = false;
  counters.Reset();
}

bool LocalVoice::Encrypt(std::string_view plaintext, std::string* ciphertext) {
  return cipher_.Encrypt(plaintext, ciphertext);
}

bool LocalVoice::BuildDataUnit(int32_t sub_stream_id,
                               int32_t packet_time_code,
                               const std::string& payload,
                               std::string* unit) {
  if (payload.size() > kVoicePacketMaxSize)
    return false;
  unit->resize(kVoicePacketHeaderSize + payload.size());
  size_t written = 0;
  const auto sequence = static_cast<uint32_t>(sequence_ + 1);
  if (!BuildPlainVoicePacket(
          sequence, sub_stream_id, packet_time_code,
          reinterpret_cast<const uint8_t*>(payload.data()), payload.size(),
          reinterpret_cast<uint8_t*>(unit->data()), &written)) {
    return false;
  }
  unit->resize(written);
  sequence_ = static_cast<int32_t>(sequence);
  return true;
}

bool LocalVoice::BuildParityUnit(int32_t sub_stream_id,
                                 int32_t packet_time_code,
                                 const std::string& payload,
                                 std::string* unit) {
  unit->resize(kVoicePacketMaxSize + kVoicePacketHeaderSize);
  size_t written = 0;
  parity_.set_sequence_number(static_cast<uint32_t>(sequence_));
  if (!parity_.Encode(sub_stream_id, packet_time_code,
                      reinterpret_cast<const uint8_t*>(payload.data()),
                      payload.size(), reinterpret_cast<uint8_t*>(unit->data()),
                      &written)) {
    unit->clear();
    return false;
  }
  unit->resize(written);
  return true;
}

}  // namespace conf
