#include "meeting/conference/client/voice/audio_sub_stream_id_allocator.h"

namespace vv {

int DefaultAudioSubStreamIdAllocator::Allocate() {
  for (int id = 0; id < kSlots; ++id) {
    if (!used_[static_cast<size_t>(id)]) {
      used_[static_cast<size_t>(id)] = true;
      return id;
    }
  }
  return -1;
}

void DefaultAudioSubStreamIdAllocator::Release(int id) {
  if (id >= 0 && id < kSlots)
    used_[static_cast<size_t>(id)] = false;
}

}  // namespace vv
