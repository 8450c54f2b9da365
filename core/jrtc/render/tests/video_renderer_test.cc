// Renderers drawing into widgets under the offscreen platform.
#include "core/jrtc/render/video_renderer.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <memory>

#include "core/jrtc/render/tests/support/lsan_suppressions.h"
#include "core/jrtc/testing/synthetic_video.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

QApplication* App() {
  static int argc = 1;
  static char name[] = "jrtc_render_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  testing::KeepLeakSuppressions();
  return app;
}

// Red and green in I420 (BT.601 studio range).
constexpr uint8_t kRed[] = {81, 90, 240};
constexpr uint8_t kGreen[] = {145, 54, 34};

VideoFrame Solid(int width, int height, const uint8_t* yuv) {
  auto picture =
      testing::MakeSolidPicture(width, height, yuv[0], yuv[1], yuv[2]);
  return VideoFrame(*picture, kVideoRotation_0, 0);
}

class SizeObserver : public VideoRenderer::Observer {
 public:
  void OnVideoOutputSizeChanged(VideoRenderer*, int w, int h) override {
    width = w;
    height = h;
    ++calls;
  }
  int width = 0, height = 0, calls = 0;
};

class KeepingPhoto : public TakePhotoCallback {
 public:
  explicit KeepingPhoto(int* width) : width_(width) {}
  void OnTakePhotoCompleted(VideoRenderer*, const VideoFrame& frame) override {
    *width_ = frame.width();
  }

 private:
  int* const width_;
};

class VideoRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    window_ = std::make_unique<QWidget>();
    window_->resize(200, 200);
    window_->show();
  }

  // Runs the UI loop until the renderer has drawn `count` frames in all.
  void WaitForDrawn(VideoRenderer* renderer, int64_t count) {
    while (renderer->frames_drawn() < count)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  }

  QImage Grab(VideoRenderer* renderer) {
    return renderer->widget_for_testing()->grab().toImage();
  }

  static bool Near(QRgb pixel, int r, int g, int b) {
    return std::abs(qRed(pixel) - r) < 24 && std::abs(qGreen(pixel) - g) < 24 &&
           std::abs(qBlue(pixel) - b) < 24;
  }

  std::unique_ptr<QWidget> window_;
};

TEST_F(VideoRendererTest, PaintsTheFrameItWasGivenInEachFillMode) {
  struct Case {
    int fill_mode;
    bool top_band_black;  // a 2:1 frame in a square window
    bool left_band_black;
  } kCases[] = {{VideoRenderer::kFillStretch, false, false},
                {VideoRenderer::kFillFit, true, false},
                {VideoRenderer::kFillCrop, false, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.fill_mode);
    VideoRenderer* renderer = VideoRenderer::Create(
        window_.get(), 0, c.fill_mode, RenderLayout(), false);
    ASSERT_TRUE(renderer);
    SizeObserver observer;
    renderer->AddObserver(&observer);
    renderer->Start();
    EXPECT_EQ(renderer->GetRenderState(), 1);
    renderer->OnFrame(Solid(320, 160, kRed));
    WaitForDrawn(renderer, 1);
    const QImage image = Grab(renderer);
    ASSERT_EQ(image.width(), 200);
    EXPECT_TRUE(Near(image.pixel(100, 100), 255, 0, 0));
    EXPECT_EQ(Near(image.pixel(100, 10), 0, 0, 0), c.top_band_black);
    EXPECT_TRUE(Near(image.pixel(5, 100), 255, 0, 0));
    EXPECT_EQ(observer.calls, 1);
    EXPECT_EQ(observer.width, 320);
    int width = 0, height = 0;
    renderer->GetVideoSize(&width, &height);
    EXPECT_EQ(height, 160);
    renderer->RemoveObserver(&observer);
    VideoRenderer::Delete(renderer);
  }
  EXPECT_EQ(VideoRenderer::Create(nullptr, 0, 0, RenderLayout(), false),
            nullptr);
}

TEST_F(VideoRendererTest, ImagesTextAndPhotos) {
  VideoRenderer* renderer = VideoRenderer::Create(
      window_.get(), 0, VideoRenderer::kFillStretch, RenderLayout(), false);
  renderer->Start();
  // A frame from another thread's point of view: delivered, then drawn.
  int photo_width = 0;
  ASSERT_EQ(renderer->TakePhoto(new KeepingPhoto(&photo_width)), 0);
  renderer->OnFrame(Solid(64, 64, kRed));
  WaitForDrawn(renderer, 1);
  EXPECT_EQ(photo_width, 64);

  // A substitute image hides the video while it is set.
  const VideoFrame green = Solid(32, 32, kGreen);
  renderer->SetImage(&green);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Near(Grab(renderer).pixel(100, 100), 0, 255, 0));
  renderer->SetImage(nullptr);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Near(Grab(renderer).pixel(100, 100), 255, 0, 0));

  // Text lands in its corner in its colour.
  TextStyle style;
  style.font_size = 40;
  style.color[0] = 0;
  style.color[1] = 0;
  style.color[2] = 255;
  OverlayPosition position;  // top left
  renderer->SetText("MMMM", style, position);
  QCoreApplication::processEvents();
  const QImage with_text = Grab(renderer);
  int blue = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x)
      blue += Near(with_text.pixel(x, y), 0, 0, 255) ? 1 : 0;
  EXPECT_GT(blue, 50);
  EXPECT_TRUE(Near(with_text.pixel(190, 190), 255, 0, 0));

  // Pending photos go back to the owner uncalled.
  int unused = 0;
  renderer->TakePhoto(new KeepingPhoto(&unused));
  renderer->TakePhoto(new KeepingPhoto(&unused));
  TakePhotoCallback* back[1];
  int count = 1, remaining = 0;
  renderer->TakePendingPhotoCallbacks(back, &count, &remaining);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(remaining, 1);
  delete back[0];
  count = 1;
  renderer->TakePendingPhotoCallbacks(back, &count, &remaining);
  EXPECT_EQ(remaining, 0);
  delete back[0];
  EXPECT_EQ(unused, 0);
  EXPECT_EQ(renderer->SetFillMode(0, 7, RenderLayout()), -1);
  VideoRenderer::Delete(renderer);
}

}  // namespace
}  // namespace jrtc
