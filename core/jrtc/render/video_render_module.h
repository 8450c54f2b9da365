// The render module of the video engine: makes and frees window renderers
// and keeps the engine's render option. UI thread.
#ifndef CORE_JRTC_RENDER_VIDEO_RENDER_MODULE_H_
#define CORE_JRTC_RENDER_VIDEO_RENDER_MODULE_H_

#include "core/jrtc/api/video_engine.h"

namespace jrtc {

class VideoRenderModuleImpl : public VideoRenderModule {
 public:
  VideoRenderModuleImpl();
  ~VideoRenderModuleImpl() override;

  int SetOption(int value) override;
  int GetOption() const override;
  VideoRenderer* CreateRenderer(void* window,
                                int index,
                                int fill_mode,
                                const RenderLayout& region,
                                bool flag,
                                int reserved) override;
  void DeleteRenderer(VideoRenderer*& renderer) override;

 private:
  int option_ = 0;
};

}  // namespace jrtc

#endif  // CORE_JRTC_RENDER_VIDEO_RENDER_MODULE_H_
