// vv::VideoSinkWants: what a sink asks of the source it is attached to. The
// source hands it on to the library (vv::ToJRtcSinkWants) without reading it.
#ifndef CORE_VV_VIDEO_VIDEO_SINK_WANTS_H_
#define CORE_VV_VIDEO_VIDEO_SINK_WANTS_H_

#include <cstdint>
#include <optional>

namespace vv {

struct VideoSinkWants {
  bool rotation_applied = false;
  bool black_frames = false;
  int32_t max_pixel_count = 2147483647;
  std::optional<int32_t> target_pixel_count;
  int32_t max_framerate_fps = 2147483647;
  // The rotation this sink wants applied (a vv::VideoRotation value).
  int32_t sink_mode = 0;
  // The mirroring this sink wants: vertical, then horizontal.
  bool sink_flags[2] = {false, false};
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_SINK_WANTS_H_
