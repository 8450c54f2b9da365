// vv::VideoFormat: a capture format. `pixel_type` is a library video type
// number (see pixel_formats.h).
#ifndef CORE_VV_VIDEO_VIDEO_FORMAT_H_
#define CORE_VV_VIDEO_VIDEO_FORMAT_H_

#include <cstdint>

namespace vv {

struct VideoFormat {
  int32_t width = 0;
  int32_t height = 0;
  float frame_rate = 0.0f;
  int32_t pixel_type = 0;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_FORMAT_H_
