// The video side of a benchmark room: the video pipeline over a pattern
// camera, each attendee's video module on it, the camera opened by one of
// them, and a renderer that takes each picture's time from camera to
// screen. Everything but the sink's OnFrame runs on the modules' creating
// thread.
#ifndef BENCH_SUPPORT_VIDEO_ATTENDEES_H_
#define BENCH_SUPPORT_VIDEO_ATTENDEES_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lock.h"
#include "base/waitable_event.h"
#include "bench/support/conference_room.h"
#include "bench/support/latency_samples.h"
#include "bench/support/media_scope.h"
#include "core/vv/video/tests/support/pattern_camera.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "core/vv/video/video_sink_interface.h"
#include "meeting/conference/client/video/video_module_impl.h"

namespace bench {

// The camera, the pipeline over it (with the calling thread's message
// loop, and Qt's offscreen platform unless the caller chose one) and the
// media scope, in the order they are made.
struct VideoStage {
  VideoStage();
  ~VideoStage();

  std::shared_ptr<vv::pipeline_testing::PatternCamera> camera;
  std::unique_ptr<vv::pipeline_testing::VideoPipelineEnvironment> env;
  MediaScope media;
};

// Takes, for each picture number it gets first, the time since the camera
// took it.
class GlassToGlassSink : public vv::VideoSinkInterface {
 public:
  GlassToGlassSink(const vv::pipeline_testing::PatternCamera* camera,
                   base::WaitableEvent* wake);
  ~GlassToGlassSink() override;

  void OnFrame(const vv::VideoFrame& frame) override;
  void OnDiscardedFrame() override {}

  int frames() const;
  int unreadable() const;
  LatencySamples& latencies() { return latencies_; }

 private:
  const vv::pipeline_testing::PatternCamera* const camera_;
  base::WaitableEvent* const wake_;
  mutable base::Lock lock_;
  int frames_ = 0;
  int unreadable_ = 0;
  int last_number_ = -1;
  LatencySamples latencies_;
};

// `account`'s video module in `room` with all its channels authenticated;
// null when it does not get there.
conf::VideoModuleImpl* JoinVideo(ConferenceRoom* room,
                                 VideoStage* stage,
                                 const std::string& account);

// The pattern camera's id in the engine's device list.
std::optional<uint32_t> CameraId(VideoStage* stage);

// `sender` (`account`'s) opens the camera at 640x480, 30 a second, with
// its smaller layers, and everyone hears of it as the room's shower.
bool OpenCamera(uint32_t camera,
                conf::VideoModuleImpl* sender,
                const std::string& account,
                const std::vector<conf::VideoModuleImpl*>& everyone);

}  // namespace bench

#endif  // BENCH_SUPPORT_VIDEO_ATTENDEES_H_
