#include "core/vv/video/tests/support/recording_renderer.h"

namespace vv {
namespace pipeline_testing {

RecordingRenderer::RecordingRenderer(int* deleted, int photo_result)
    : deleted_(deleted), photo_result_(photo_result) {}

RecordingRenderer::~RecordingRenderer() {
  if (deleted_)
    ++*deleted_;
}

void RecordingRenderer::OnFrame(const VideoFrame& frame) {
  std::lock_guard<std::mutex> lock(lock_);
  ++frames_;
  width_ = frame.Width();
  height_ = frame.Height();
}

int RecordingRenderer::SetFillMode(int /*index*/,
                                   int fill_mode,
                                   const RectF& region) {
  fill_mode_ = fill_mode;
  region_ = region;
  ++fill_mode_calls_;
  return 0;
}

int RecordingRenderer::frames() const {
  std::lock_guard<std::mutex> lock(lock_);
  return frames_;
}

std::pair<int, int> RecordingRenderer::size() const {
  std::lock_guard<std::mutex> lock(lock_);
  return {width_, height_};
}

}  // namespace pipeline_testing
}  // namespace vv
