// conf::LocalVideoParam: how a local camera is captured and encoded.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_PARAM_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_PARAM_H_

#include <cstdint>

namespace conf {

struct LocalVideoParam {
  int32_t capture_width = 0;
  int32_t capture_height = 0;
  float capture_frame_rate = 30.0f;
  int32_t capture_mode = 1;
  int32_t rotation = 0;
  int32_t orientation_flag_1 = 0;
  int32_t orientation_flag_2 = 0;
  int32_t encode_width = 0;
  int32_t encode_height = 0;
  int32_t encode_frame_rate = 20;
  // Start rate between the codec's minimum (0) and maximum (100).
  int32_t bitrate_percent = 80;
  int32_t encode_level = 100;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_PARAM_H_
