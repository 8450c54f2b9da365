// Arbitrary packets through the voice jitter buffer: the input is cut into
// packets by a leading length byte each; every packet is followed by one
// 10 ms pull. The buffer must stay within its bounds and every frame must be
// exactly 10 ms.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/jrtc/voice/rtp_audio/audio_jitter_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  jrtc::AudioJitterBuffer buffer(20);
  jrtc::AudioFrame frame;
  size_t offset = 0;
  while (offset < size) {
    const size_t length =
        std::min<size_t>(data[offset] * 8u, size - offset - 1);
    buffer.InsertPacket(data + offset + 1, length);
    offset += 1 + length;
    buffer.GetAudio(&frame);
    if (frame.channels == 0 ||
        frame.samples.size() !=
            static_cast<size_t>(frame.sample_rate_hz) / 100 * frame.channels)
      abort();
    if (buffer.packets_held() > jrtc::AudioJitterBuffer::kMaxPackets)
      abort();
  }
  return 0;
}
