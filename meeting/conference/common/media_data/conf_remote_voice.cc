/*
 * Ties a received voice stream's cipher and receive buffer to one speaker: the key is set once at
 * construction, and InsertPacket and Decrypt are separate steps for the caller.
 */
#include "meeting/conference/common/media_data/conf_remote_voice.h"

namespace conf {

ConfRemoteVoice::ConfRemoteVoice(const QConfVoiceSpeaker& speaker,
                                 std::string_view salt)
    : speaker_(speaker),
      receive_buffer_(std::make_unique<VoiceReceiveBuffer>(true)) {
  receive_buffer_->Reset();
  cipher_.Init(speaker_.Get().account(), speaker_.Get().stream_id(), salt);
}

ConfRemoteVoice::~ConfRemoteVoice() = default;

bool ConfRemoteVoice::InsertPacket(const uint8_t* packet,
                                   size_t length,
                                   VoiceFrame* frames,
                                   int* count) {
  if (!count)
    return false;
  // The count goes in as the room in `frames` and is overwritten only on success. Zero frames is a
  // success; only a negative result is a rejection.
  const int written = receive_buffer_->Insert(packet, length, frames, *count);
  if (written < 0)
    return false;
  *count = written;
  return true;
}

bool ConfRemoteVoice::Decrypt(const uint8_t* data,
                              size_t length,
                              std::string* output) {
  return cipher_.Decrypt(data, length, output);
}

}  // namespace conf
