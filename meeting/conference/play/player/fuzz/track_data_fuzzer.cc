// Arbitrary recorded business objects: the first byte is the subflag, the
// rest the object. Nothing may crash or allocate beyond the bytes, and each
// object asks for the next one exactly once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
  const size_t before = controller->asks;
  manager->OnSessionData(5, play::kKindBusiness, data[0] % 3, data + 1,
                         static_cast<uint32_t>(size - 1), 1);
  if (controller->asks != before + 1)
    std::abort();
  return 0;
}
