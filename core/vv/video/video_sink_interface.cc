#include "core/vv/video/video_sink_interface.h"

namespace vv {

namespace {

// Wraps each library frame into a vv frame for the length of the call.
class VideoSinkAdapter : public rtc::VideoSinkInterface {
 public:
  explicit VideoSinkAdapter(vv::VideoSinkInterface* sink) : sink_(sink) {}
  ~VideoSinkAdapter() override = default;

  void OnFrame(const rtc::VideoFrame& frame) override {
    const VideoFrame copy(frame);
    sink_->OnFrame(copy);
  }

  void OnDiscardedFrame() override { sink_->OnDiscardedFrame(); }

 private:
  vv::VideoSinkInterface* const sink_;
};

}  // namespace

VideoSinkInterface::VideoSinkInterface()
    : adapter_(std::make_unique<VideoSinkAdapter>(this)) {}

VideoSinkInterface::~VideoSinkInterface() = default;

rtc::VideoSinkInterface* VideoSinkInterface::GetJRtcSink() const {
  return adapter_.get();
}

}  // namespace vv
