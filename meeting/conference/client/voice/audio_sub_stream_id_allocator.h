// The sub-stream ids of one voice module's audio senders: sixteen slots,
// lowest free first. Every packet of a sender carries its id.
// Used on the voice module's creating thread only.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_AUDIO_SUB_STREAM_ID_ALLOCATOR_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_AUDIO_SUB_STREAM_ID_ALLOCATOR_H_

#include <array>
#include <cstdint>

#include "core/vv/voice/audio_sender.h"

namespace vv {

class DefaultAudioSubStreamIdAllocator : public AudioSubStreamIdAllocator {
 public:
  static constexpr int kSlots = 16;

  DefaultAudioSubStreamIdAllocator() = default;
  ~DefaultAudioSubStreamIdAllocator() override = default;

  // The lowest free id 0 to 15, or -1 when all are used.
  int Allocate() override;
  // Frees `id` when it is 0 to 15; any other value is ignored.
  void Release(int id) override;

 private:
  std::array<bool, kSlots> used_{};
};

}  // namespace vv

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_AUDIO_SUB_STREAM_ID_ALLOCATOR_H_
