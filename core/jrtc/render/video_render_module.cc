#include "core/jrtc/render/video_render_module.h"

#include <QWidget>

#include "core/jrtc/render/video_renderer.h"

namespace jrtc {

VideoRenderModuleImpl::VideoRenderModuleImpl() = default;
VideoRenderModuleImpl::~VideoRenderModuleImpl() = default;

int VideoRenderModuleImpl::SetOption(int value) {
  option_ = value;
  return 0;
}

int VideoRenderModuleImpl::GetOption() const {
  return option_;
}

VideoRenderer* VideoRenderModuleImpl::CreateRenderer(void* window,
                                                     int index,
                                                     int fill_mode,
                                                     const RenderLayout& region,
                                                     bool flag,
                                                     int reserved) {
  if (reserved != 0)
    return nullptr;
  return VideoRenderer::Create(static_cast<QWidget*>(window), index, fill_mode,
                               region, flag);
}

void VideoRenderModuleImpl::DeleteRenderer(VideoRenderer*& renderer) {
  VideoRenderer::Delete(renderer);
  renderer = nullptr;
}

}  // namespace jrtc
