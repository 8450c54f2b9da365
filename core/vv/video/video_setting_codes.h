// Codes of the video settings that travel between the settings pages, the
// control center and the video engine: mirroring of a device's picture, what
// the encoder gives up first when the link is short, and the encoder's rate
// control. Stored in the settings files as these numbers.
#ifndef CORE_VV_VIDEO_VIDEO_SETTING_CODES_H_
#define CORE_VV_VIDEO_VIDEO_SETTING_CODES_H_

#include <cstdint>

namespace vv {

enum MirrorState : int32_t {
  kMirrorNone = 0,
  kMirrorHorizontal = 1,
  kMirrorVertical = 2,
};

enum DegradationPreference : int32_t {
  kDegradationMaintainFramerate = 0,
  kDegradationMaintainResolution = 1,
  kDegradationBalanced = 2,
};

enum VideoRateControlMode : int32_t {
  kRateControlConstantQuality = 0,
  kRateControlVariableBitrate = 1,
  kRateControlConstantBitrate = 2,
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_SETTING_CODES_H_
