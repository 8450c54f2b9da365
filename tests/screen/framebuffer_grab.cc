#include "tests/screen/framebuffer_grab.h"

#include <libyuv/convert.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

scoped_refptr<vv::I420Buffer> GrabRootPart(xcb_connection_t* connection,
                                           PictureRect rect) {
  const xcb_screen_t* screen =
      xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen || screen->root_depth != 24)
    return nullptr;
  // Even edges inside the screen, widened so that a huge rectangle cannot
  // overflow.
  const int64_t left = (std::max<int64_t>(rect.x, 0) + 1) & ~int64_t{1};
  const int64_t top = (std::max<int64_t>(rect.y, 0) + 1) & ~int64_t{1};
  const int64_t right =
      std::min<int64_t>(static_cast<int64_t>(rect.x) + std::max(rect.width, 0),
                        screen->width_in_pixels) &
      ~int64_t{1};
  const int64_t bottom =
      std::min<int64_t>(static_cast<int64_t>(rect.y) + std::max(rect.height, 0),
                        screen->height_in_pixels) &
      ~int64_t{1};
  const int width = static_cast<int>(right - left);
  const int height = static_cast<int>(bottom - top);
  if (right <= left || bottom <= top)
    return nullptr;
  std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
      xcb_get_image_reply(
          connection,
          xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                        static_cast<int16_t>(left), static_cast<int16_t>(top),
                        static_cast<uint16_t>(width),
                        static_cast<uint16_t>(height), ~0u),
          nullptr),
      &std::free);
  const size_t bytes = static_cast<size_t>(width) * height * 4;
  if (!image ||
      static_cast<size_t>(xcb_get_image_data_length(image.get())) < bytes) {
    return nullptr;
  }
  scoped_refptr<vv::I420Buffer> picture = vv::I420Buffer::Create(width, height);
  if (!picture)
    return nullptr;
  // As in GrabScreen: B, G, R, unused.
  libyuv::ARGBToI420(
      xcb_get_image_data(image.get()), width * 4, picture->MutableDataY(),
      picture->StrideY(), picture->MutableDataU(), picture->StrideU(),
      picture->MutableDataV(), picture->StrideV(), width, height);
  return picture;
}

}  // namespace screen
