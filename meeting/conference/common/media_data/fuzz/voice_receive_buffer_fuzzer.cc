// Feeds arbitrary packets to a voice receive buffer in both output modes:
// no crash, every frame lies inside the buffer's slots and within a packet's
// size, and the loss ratio stays a fraction.
#include <cstddef>
#include <cstdint>

#include "meeting/conference/common/media_data/voice_receive_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  conf::VoiceReceiveBuffer buffers[2] = {conf::VoiceReceiveBuffer(true),
                                         conf::VoiceReceiveBuffer(false)};
  conf::VoiceFrame frames[conf::VoiceReceiveBuffer::kMinFrameCapacity];
  // Each packet: a length byte pair, then that many bytes.
  size_t offset = 0;
  while (offset + 2 <= size) {
    size_t length = (data[offset] << 8 | data[offset + 1]) % 1400;
    offset += 2;
    if (length > size - offset)
      length = size - offset;
    for (conf::VoiceReceiveBuffer& buffer : buffers) {
      const int count =
          buffer.Insert(data + offset, length, frames,
                        conf::VoiceReceiveBuffer::kMinFrameCapacity);
      if (count > conf::VoiceReceiveBuffer::kMinFrameCapacity)
        __builtin_trap();
      for (int i = 0; i < count; ++i) {
        if (frames[i].length < 0 ||
            static_cast<size_t>(frames[i].length) > conf::kVoicePacketMaxSize)
          __builtin_trap();
        // Touch every byte so that the sanitizer checks the range.
        volatile uint8_t sum = 0;
        for (int n = 0; n < frames[i].length; ++n)
          sum = sum + frames[i].data[n];
      }
      double ratio = 0;
      if (buffer.LossRatio(&ratio) && (ratio < 0 || ratio > 1))
        __builtin_trap();
    }
    offset += length;
  }
  return 0;
}
