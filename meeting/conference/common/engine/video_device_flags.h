// The flag word of a video device in an attendee's record, and the kind
// carried in a device id.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_VIDEO_DEVICE_FLAGS_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_VIDEO_DEVICE_FLAGS_H_

#include <cstdint>

namespace conf {

inline constexpr uint32_t kVideoRemotePreviewProhibited = 1u << 0;
inline constexpr uint32_t kVideoPreviewing = 1u << 1;
inline constexpr uint32_t kVideoSwitchA = 1u << 2;
inline constexpr uint32_t kVideoSwitchB = 1u << 3;
// Three bits of camera-control level.
inline constexpr int kVideoLevelShift = 16;
inline constexpr uint32_t kVideoLevelMask = 7u << kVideoLevelShift;
// Two bits of rotation: 90 degrees 1, 180 degrees 2, 270 degrees 3.
inline constexpr int kVideoRotationShift = 19;
inline constexpr uint32_t kVideoRotationMask = 3u << kVideoRotationShift;

// Bits 16 to 19 of a device id.
inline constexpr uint32_t VideoDeviceKind(uint32_t device) {
  return (device >> 16) & 0xF;
}

// The rotation bits of a rotation in degrees; 0 for anything but 90, 180
// and 270.
inline constexpr uint32_t VideoRotationBits(int32_t degrees) {
  const uint32_t steps = degrees == 90    ? 1
                         : degrees == 180 ? 2
                         : degrees == 270 ? 3
                                          : 0;
  return steps << kVideoRotationShift;
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_VIDEO_DEVICE_FLAGS_H_
