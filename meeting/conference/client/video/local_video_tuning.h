// conf::LocalVideoTuning: the local video manager's encoder settings as
// every local video builds its send layers with them: the rate-control
// (encoder) mode each send stream is made with, the encoder option
// (degradation preference) each encoder is configured with, the scale its
// bit rates grow by, and whether the smaller layers are sent.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_TUNING_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_TUNING_H_

#include <cstdint>

namespace conf {

struct LocalVideoTuning {
  int32_t encoder_mode = 1;
  int32_t encoder_option = 1;
  // The bit rates grow by rate x scale (0: as planned; above -1 only).
  double bitrate_scale = 0.0;
  bool sub_layers = false;

  bool operator==(const LocalVideoTuning&) const = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_TUNING_H_
