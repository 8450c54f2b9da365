// Arbitrary recorded objects: the first byte picks what reads them (its
// low two bits: the business manager, with the subflag in the rest, or the
// splitters of recorded video and voice the player's managers use), the
// rest is the object. Nothing may crash or allocate beyond the bytes, each
// business object asks for the next one exactly once, and the packets or
// frames split from an object never hold more bytes than it had.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/media_data/frame_bundler.h"
#include "meeting/conference/common/media_data/voice_bundler.h"
#include "meeting/conference/play/player/conf_play_business_manager.h"

namespace {

class CountingController : public play::IPlayController {
 public:
  int NeedMoreData(int32_t, int32_t kind, int64_t) override {
    if (kind != play::kKindBusiness)
      std::abort();
    ++asks;
    return 0;
  }
  size_t asks = 0;
};

class Sink : public play::IBusinessObserver {};

template <typename List>
void CheckBytes(const List& packets, size_t available) {
  size_t total = 0;
  for (const auto& packet : packets)
    total += packet.data.size();
  if (total > available)
    std::abort();
}

// As the video manager reads an object: the word (type << 16 | value),
// then the frame's packets.
void SplitVideo(const uint8_t* data, size_t size, uint8_t key) {
  uint16_t value = 0;
  uint16_t type = 0;
  conf::ReadRecordWord(data, size, &value, &type);
  const uint8_t* payload = nullptr;
  size_t payload_length = 0;
  conf::ReadRecordPayload(data, size, &payload, &payload_length);
  CheckBytes(
      conf::SplitFrameBundle(payload_length, type, value, key, payload),
      payload_length);
}

// As the voice manager reads an object: the word (total << 16 | audio
// type), then the frame list.
void SplitVoice(const uint8_t* data, size_t size) {
  uint16_t audio_type = 0;
  uint16_t total = 0;
  conf::ReadRecordWord(data, size, &audio_type, &total);
  const uint8_t* payload = nullptr;
  size_t payload_length = 0;
  conf::ReadRecordPayload(data, size, &payload, &payload_length);
  CheckBytes(conf::SplitVoiceBundle(payload, payload_length, total),
             payload_length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CountingController* controller = new CountingController();
  static Sink* sink = new Sink();
  static play::PlayBusinessManager* manager = [] {
    auto* made = new play::PlayBusinessManager();
    made->SetPlayController(controller);
    made->AddBusinessObserver(sink);
    return made;
  }();
  if (size == 0)
    return 0;
  switch (data[0] & 3) {
    case 1:
      SplitVideo(data + 1, size - 1, (data[0] >> 2) & 1);
      return 0;
    case 2:
      SplitVoice(data + 1, size - 1);
      return 0;
    default:
      break;
  }
  const size_t before = controller->asks;
  manager->OnSessionData(5, play::kKindBusiness, (data[0] >> 2) % 3, data + 1,
                         static_cast<uint32_t>(size - 1), 1);
  if (controller->asks != before + 1)
    std::abort();
  return 0;
}
