// The media library's timestamp aligner and video adapter behind the
// engine's interfaces of the same names: each owns one jrtc object and
// forwards to it. Threads as the jrtc objects allow: the aligner one thread
// at a time, the adapter's requests from any thread.
#ifndef CORE_VV_JRTC_LIBRARY_JRTC_CAPTURE_HELPERS_H_
#define CORE_VV_JRTC_LIBRARY_JRTC_CAPTURE_HELPERS_H_

#include <cstdint>

#include "core/jrtc/capture/timestamp_aligner.h"
#include "core/jrtc/capture/video_adapter.h"
#include "core/vv/rtc/timestamp_aligner.h"
#include "core/vv/rtc/video_adapter.h"

namespace vv {

class JrtcTimestampAligner : public rtc::TimestampAligner {
 public:
  int64_t TranslateTimestamp(int64_t capture_time_us,
                             int64_t system_time_us) override;

 private:
  jrtc::TimestampAligner aligner_;
};

class JrtcVideoAdapter : public rtc::VideoAdapter {
 public:
  explicit JrtcVideoAdapter(int required_alignment)
      : adapter_(required_alignment) {}

  bool AdaptFrameResolution(int in_width,
                            int in_height,
                            int64_t in_timestamp_ns,
                            rtc::FrameAdaptation* adaptation) override;
  void OnResolutionFramerateRequest(int target_pixel_count,
                                    int max_pixel_count,
                                    int max_framerate_fps) override;

 private:
  jrtc::VideoAdapter adapter_;
};

}  // namespace vv

#endif  // CORE_VV_JRTC_LIBRARY_JRTC_CAPTURE_HELPERS_H_
