// A text burnt into captured pictures: the capturer calls Decorate on its
// capture thread; the text is set from any thread.
#ifndef CORE_JRTC_RENDER_VIDEO_CAPTURE_WATERMARK_H_
#define CORE_JRTC_RENDER_VIDEO_CAPTURE_WATERMARK_H_

#include <string>

#include "base/lock.h"
#include "core/jrtc/api/records.h"
#include "core/jrtc/capture/video_frame_decorator.h"

namespace jrtc {

class VideoCaptureWatermark : public VideoFrameDecorator {
 public:
  VideoCaptureWatermark();
  ~VideoCaptureWatermark() override;

  static VideoCaptureWatermark* Create();
  static void Delete(VideoCaptureWatermark* watermark);

  // An empty or null text removes the watermark.
  int SetText(const char* text,
              const TextStyle& style,
              const OverlayPosition& position);
  // Shows or hides the text without forgetting it.
  int SetEnabled(bool enabled);
  // Whether Decorate would draw anything.
  bool HasText();

  void Decorate(I420BufferInterface* picture) override;

 private:
  base::Lock lock_;
  std::string text_;
  TextStyle style_;
  OverlayPosition position_;
  bool enabled_ = true;
};

}  // namespace jrtc

#endif  // CORE_JRTC_RENDER_VIDEO_CAPTURE_WATERMARK_H_
