#include "tests/screen/framebuffer_grab.h"

#include <libyuv/convert.h>

#include <memory>

#include "core/jrtc/desktop/desktop_capturer.h"

namespace screen {

namespace {

class KeepingCallback : public jrtc::DesktopCapturer::Callback {
 public:
  void OnCaptureDesktopFrameResult(int result,
                                   jrtc::DesktopFrame* frame) override {
    if (result == jrtc::DesktopCapturer::kResultSuccess && frame)
      kept.reset(jrtc::DesktopFrame::CopyOf(*frame));
  }
  std::unique_ptr<jrtc::DesktopFrame> kept;
};

}  // namespace

scoped_refptr<vv::I420Buffer> GrabScreen() {
  jrtc::DesktopCaptureOptions options;
  // The pointer would stain the blocks beneath it.
  options.flags[0] = 0;
  jrtc::DesktopCapturer* capturer =
      jrtc::DesktopCapturer::CreateScreenCapturer(options);
  if (!capturer)
    return nullptr;
  KeepingCallback callback;
  capturer->Start(&callback);
  if (capturer->SelectSource(0)) {
    capturer->BeginCapture();
    capturer->CaptureFrame();
    capturer->EndCapture();
  }
  jrtc::DesktopCapturer::Delete(capturer);
  if (!callback.kept)
    return nullptr;
  const jrtc::DesktopFrame& frame = *callback.kept;
  // Odd sizes lose their last column or row to the chroma planes.
  const int width = frame.width() & ~1;
  const int height = frame.height() & ~1;
  scoped_refptr<vv::I420Buffer> picture = vv::I420Buffer::Create(width, height);
  if (!picture)
    return nullptr;
  // The frame's bytes are B, G, R, unused: libyuv's "ARGB" in memory order.
  libyuv::ARGBToI420(frame.data(), frame.stride(), picture->MutableDataY(),
                     picture->StrideY(), picture->MutableDataU(),
                     picture->StrideU(), picture->MutableDataV(),
                     picture->StrideV(), width, height);
  return picture;
}

}  // namespace screen
