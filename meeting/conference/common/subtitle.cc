#include "meeting/conference/common/subtitle.h"

#include <algorithm>

namespace conf {

bool ReadRunStateSubtitle(const QConfRunState& run_state,
                          QConfSubtitle* subtitle) {
  ConfSubtitle parsed;
  if (!parsed.ParseFromString(run_state.Get().subtitles()))
    return false;
  *subtitle = QConfSubtitle(parsed);
  return true;
}

int32_t SubtitlePointSize(uint32_t font_size) {
  const uint64_t points = uint64_t{font_size} * 6;
  return static_cast<int32_t>(std::clamp<uint64_t>(points, 24, 80));
}

int32_t SubtitleAlphaPercent(uint32_t color) {
  return static_cast<int32_t>((color >> 24) * 100 / 255);
}

}  // namespace conf
