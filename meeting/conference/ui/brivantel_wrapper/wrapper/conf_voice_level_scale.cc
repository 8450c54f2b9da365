#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_voice_level_scale.h"

#include <algorithm>

namespace conf {

uint32_t ShownVoiceLevel(uint32_t peak) {
  constexpr uint32_t kStep = 4096;
  constexpr uint32_t kNearlyFull = 32000;
  if (peak == 0)
    return 0;
  if (peak >= kNearlyFull)
    return kTopShownVoiceLevel;
  return std::min(kTopShownVoiceLevel, 1 + peak / kStep);
}

}  // namespace conf
