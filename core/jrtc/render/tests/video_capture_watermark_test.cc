#include "core/jrtc/render/video_capture_watermark.h"

#include <QApplication>

#include "core/jrtc/render/tests/support/lsan_suppressions.h"
#include "core/jrtc/testing/synthetic_video.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

QApplication* WatermarkApp() {
  static int argc = 1;
  static char name[] = "jrtc_watermark_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app =
      QApplication::instance()
          ? static_cast<QApplication*>(QApplication::instance())
          : new QApplication(argc, argv);
  testing::KeepLeakSuppressions();
  return app;
}

// Luma samples that are bright (the white text) in a rectangle.
int BrightIn(const I420BufferInterface& p, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      count += p.DataY()[y * p.StrideY() + x] > 200 ? 1 : 0;
  return count;
}

TEST(VideoCaptureWatermarkTest, TextLandsInItsCornerOnly) {
  WatermarkApp();
  struct Case {
    int anchor;
    int x0, y0, x1, y1;  // where the text must be
  } kCases[] = {{0, 0, 0, 160, 60}, {3, 160, 120, 320, 240}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.anchor);
    auto picture = testing::MakeSolidPicture(320, 240, 40, 128, 128);
    VideoCaptureWatermark* watermark = VideoCaptureWatermark::Create();
    TextStyle style;
    style.font_size = 24;
    OverlayPosition position;
    position.anchor = c.anchor;
    watermark->SetText("WWWW", style, position);
    watermark->Decorate(picture.get());
    EXPECT_GT(BrightIn(*picture, c.x0, c.y0, c.x1, c.y1), 30);
    EXPECT_EQ(BrightIn(*picture, 0, 0, 320, 240),
              BrightIn(*picture, c.x0, c.y0, c.x1, c.y1));
    // Hidden, or without text, nothing is drawn.
    auto clean = testing::MakeSolidPicture(320, 240, 40, 128, 128);
    watermark->SetEnabled(false);
    watermark->Decorate(clean.get());
    watermark->SetEnabled(true);
    watermark->SetText(nullptr, style, position);
    watermark->Decorate(clean.get());
    EXPECT_EQ(BrightIn(*clean, 0, 0, 320, 240), 0);
    VideoCaptureWatermark::Delete(watermark);
  }
}

}  // namespace
}  // namespace jrtc
