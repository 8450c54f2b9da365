// A picture size in pixels.
#ifndef CORE_VV_VIDEO_VIDEO_SIZE_H_
#define CORE_VV_VIDEO_VIDEO_SIZE_H_

#include <cstdint>

namespace vv {

struct VideoSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const VideoSize&) const = default;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_SIZE_H_
