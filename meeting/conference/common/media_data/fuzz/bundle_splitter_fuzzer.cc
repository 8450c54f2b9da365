// Splits arbitrary bodies as frame bundles of every kind and as voice
// bundles: no crash, no allocation beyond the input, and a result is either
// empty or accounts for exactly the packets its body announces.
#include <cstddef>
#include <cstdint>

#include "meeting/conference/common/media_data/frame_bundler.h"
#include "meeting/conference/common/media_data/voice_bundler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  const int32_t kind = static_cast<int8_t>(data[0]) % 20;
  const uint8_t* body = data + 1;
  const size_t body_size = size - 1;
  auto frames = conf::SplitFrameBundle(body_size, kind, 1, 2, body);
  size_t bytes = 0;
  for (const conf::MediaPacket& packet : frames)
    bytes += packet.data.size();
  if (bytes > body_size)
    __builtin_trap();
  if (conf::IsGroupedFrameKind(kind) && !frames.empty()) {
    if (frames.size() != static_cast<size_t>(body[0] << 8 | body[1]) ||
        !frames.back().frame_end)
      __builtin_trap();
  }
  auto voices = conf::SplitVoiceBundle(body, body_size, data[0]);
  bytes = 0;
  for (const conf::MediaPacket& packet : voices)
    bytes += packet.data.size();
  if (bytes > body_size || (!voices.empty() && voices.size() != body[0]))
    __builtin_trap();

  // What a bundler builds from the split packets splits the same again.
  if (conf::IsGroupedFrameKind(kind) && !frames.empty()) {
    conf::FrameBundler bundler;
    for (conf::MediaPacket packet : frames)
      bundler.Add(std::move(packet));
    auto again = bundler.Take();
    if (!again)
      __builtin_trap();
    auto resplit =
        conf::SplitFrameBundle(again->size(), kind, 1, 2, again->front());
    if (resplit.size() != frames.size())
      __builtin_trap();
  }
  return 0;
}
