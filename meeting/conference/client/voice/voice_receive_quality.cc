#include "meeting/conference/client/voice/voice_receive_quality.h"

namespace conf {

std::optional<bool> VoiceReceiveQuality::Evaluate(double average_loss) {
  if (average_loss * 10000 >= kBadLossBasisPoints) {
    if (!good_)
      return std::nullopt;
    good_ = false;
    good_sum_ = 0;
    good_count_ = 0;
    return false;
  }
  if (good_)
    return std::nullopt;
  good_sum_ += static_cast<float>(average_loss);
  if (good_count_ < kGoodEvaluations - 1) {
    ++good_count_;
    return std::nullopt;
  }
  good_ = true;
  good_sum_ = 0;
  good_count_ = 0;
  return true;
}

void VoiceReceiveQuality::Reset() {
  good_ = false;
  good_sum_ = 0;
  good_count_ = 0;
}

}  // namespace conf
