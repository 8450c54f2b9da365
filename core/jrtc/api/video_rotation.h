// Clockwise rotation of a picture, in degrees. The values cross the library
// boundary as plain 32-bit numbers.
#ifndef CORE_JRTC_API_VIDEO_ROTATION_H_
#define CORE_JRTC_API_VIDEO_ROTATION_H_

namespace jrtc {

enum VideoRotation {
  kVideoRotation_0 = 0,
  kVideoRotation_90 = 90,
  kVideoRotation_180 = 180,
  kVideoRotation_270 = 270,
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_VIDEO_ROTATION_H_
