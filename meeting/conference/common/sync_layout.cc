#include "meeting/conference/common/sync_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace conf {
namespace {

// Positions come from the host's client; a scaled value outside the int32
// range is clamped rather than converted, which would be undefined.
int32_t SaturatedPixel(double value) {
  constexpr double kMin = static_cast<double>(INT32_MIN);
  constexpr double kMax = static_cast<double>(INT32_MAX);
  if (!(value >= kMin))  // also catches NaN
    return value > 0 ? INT32_MAX : INT32_MIN;
  if (value > kMax)
    return INT32_MAX;
  return static_cast<int32_t>(value);
}

int32_t SaturatedEdge(int32_t origin, double extent) {
  return SaturatedPixel(static_cast<double>(origin) + extent - 1.0);
}

}  // namespace

uint32_t BoundedCellCount(const ConfSyncState_MainframeLayout& frame) {
  const uint32_t listed = static_cast<uint32_t>(frame.open_videos_size());
  return std::min(std::max(frame.cell_count(), listed), kMaxSyncVideoCells);
}

PlacedRect ScaleSyncPosition(const ConfSyncState_Data& data,
                             const ConfSyncState_Position& position,
                             const ScreenRect& receiver_screen) {
  float fx = 1.0f;
  float fy = 1.0f;
  const uint32_t index = position.screen_index();
  if (index < static_cast<uint32_t>(data.screens_size())) {
    const ConfSyncState_ScreenSize& host =
        data.screens(static_cast<int>(index));
    const int32_t host_width = static_cast<int32_t>(host.width());
    const int32_t host_height = static_cast<int32_t>(host.height());
    if (host_width > 0)
      fx = static_cast<float>(receiver_screen.width) /
           static_cast<float>(host_width);
    if (host_height > 0)
      fy = static_cast<float>(receiver_screen.height) /
           static_cast<float>(host_height);
  }
  PlacedRect rect;
  rect.left = SaturatedPixel(static_cast<float>(receiver_screen.left) +
                             static_cast<float>(position.x()) * fx);
  rect.top = SaturatedPixel(static_cast<float>(receiver_screen.top) +
                            static_cast<float>(position.y()) * fy);
  rect.right = SaturatedEdge(
      rect.left, std::trunc(static_cast<float>(position.width()) * fx));
  rect.bottom = SaturatedEdge(
      rect.top, std::trunc(static_cast<float>(position.height()) * fy));
  return rect;
}

}  // namespace conf
