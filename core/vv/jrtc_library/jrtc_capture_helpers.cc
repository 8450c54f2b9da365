#include "core/vv/jrtc_library/jrtc_capture_helpers.h"

namespace vv {

int64_t JrtcTimestampAligner::TranslateTimestamp(int64_t capture_time_us,
                                                 int64_t system_time_us) {
  return aligner_.TranslateTimestamp(capture_time_us, system_time_us);
}

bool JrtcVideoAdapter::AdaptFrameResolution(int in_width,
                                            int in_height,
                                            int64_t in_timestamp_ns,
                                            rtc::FrameAdaptation* adaptation) {
  jrtc::VideoAdapter::Adaptation result;
  if (!adapter_.AdaptFrameResolution(in_width, in_height, in_timestamp_ns,
                                     &result)) {
    return false;
  }
  adaptation->crop_x = result.crop_x;
  adaptation->crop_y = result.crop_y;
  adaptation->crop_width = result.crop_width;
  adaptation->crop_height = result.crop_height;
  adaptation->out_width = result.out_width;
  adaptation->out_height = result.out_height;
  return true;
}

void JrtcVideoAdapter::OnResolutionFramerateRequest(int target_pixel_count,
                                                    int max_pixel_count,
                                                    int max_framerate_fps) {
  adapter_.OnResolutionFramerateRequest(target_pixel_count, max_pixel_count,
                                        max_framerate_fps);
}

}  // namespace vv
