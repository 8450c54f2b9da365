#include "core/jrtc/jrtc_engine.h"

#include "core/jrtc/video/video_engine_impl.h"

namespace jrtc {

JrtcEngine::JrtcEngine(const base::TickClock* clock)
    : video_engine_(std::make_unique<VideoEngineImpl>(clock)) {}

JrtcEngine::~JrtcEngine() = default;

int JrtcEngine::Init() {
  initialized_ = true;
  return 0;
}

void JrtcEngine::Terminate() {
  video_engine_->DeleteAllStreams();
  initialized_ = false;
}

VideoEngine* JrtcEngine::GetVideoEngine() {
  return video_engine_.get();
}

}  // namespace jrtc
