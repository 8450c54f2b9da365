// vv::VideoRotation: how far a frame is to be turned clockwise for display.
// The media library numbers its rotation the same way.
#ifndef CORE_VV_VIDEO_VIDEO_ROTATION_H_
#define CORE_VV_VIDEO_VIDEO_ROTATION_H_

#include <cstdint>

namespace vv {

enum VideoRotation : int32_t {
  kVideoRotation_0 = 0,
  kVideoRotation_90 = 90,
  kVideoRotation_180 = 180,
  kVideoRotation_270 = 270,
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_ROTATION_H_
