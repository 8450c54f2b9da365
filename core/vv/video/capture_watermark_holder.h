// vv::CaptureWatermarkHolder: the watermark a capturer burns into its
// pictures, made and deleted through the library's video engine, with the
// text and update calls that every capturer offers. The library watermark
// itself may be applied on any thread; the holder's calls come from the
// capturer's own.
#ifndef CORE_VV_VIDEO_CAPTURE_WATERMARK_HOLDER_H_
#define CORE_VV_VIDEO_CAPTURE_WATERMARK_HOLDER_H_

#include <string>

#include "core/vv/rtc/factory.h"
#include "core/vv/video/text_style.h"

namespace vv {

class CaptureWatermarkHolder {
 public:
  // `engine` (not owned) outlives the holder.
  explicit CaptureWatermarkHolder(rtc::EngineInterface* engine);
  ~CaptureWatermarkHolder();
  CaptureWatermarkHolder(const CaptureWatermarkHolder&) = delete;
  CaptureWatermarkHolder& operator=(const CaptureWatermarkHolder&) = delete;

  // Null when the library made none.
  rtc::VideoCaptureWatermark* get() const { return watermark_; }

  // The library's answers; -1 without a watermark.
  int SetText(const std::string& text,
              const TextStyle& style,
              const OverlayPosition& position);
  int Update(int value, const OverlayPosition& position);

 private:
  rtc::EngineInterface* const engine_;
  rtc::VideoCaptureWatermark* const watermark_;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_CAPTURE_WATERMARK_HOLDER_H_
