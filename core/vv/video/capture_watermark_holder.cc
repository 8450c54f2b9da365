#include "core/vv/video/capture_watermark_holder.h"

#include "core/vv/video/jrtc_records.h"

namespace vv {

CaptureWatermarkHolder::CaptureWatermarkHolder(rtc::EngineInterface* engine)
    : engine_(engine),
      watermark_(engine->GetVideoEngine()->CreateCaptureWatermark()) {}

CaptureWatermarkHolder::~CaptureWatermarkHolder() {
  if (watermark_)
    engine_->GetVideoEngine()->DeleteCaptureWatermark(watermark_);
}

int CaptureWatermarkHolder::SetText(const std::string& text,
                                    const TextStyle& style,
                                    const OverlayPosition& position) {
  return watermark_ ? watermark_->SetText(text.c_str(), ToJRtcTextStyle(style),
                                          ToJRtcOverlayPosition(position))
                    : -1;
}

int CaptureWatermarkHolder::Update(int value, const OverlayPosition& position) {
  return watermark_ ? watermark_->Update(value, ToJRtcOverlayPosition(position))
                    : -1;
}

}  // namespace vv
