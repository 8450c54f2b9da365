// The player's video manager over the real media library: a session of
// tinted pictures is encoded by the engine's own send stream and bundled
// per frame as the recorder writes it, then played through the manager;
// the subscribed renderer shows the tint at the sent size, a renderer
// detached on the way gets no more pictures, and one attached from another
// thread gets them. Started without a factory, playback makes the same
// manager over the media engine it starts itself, and it plays.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/scoped_temp_dir.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "core/vv/video/video_engine.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_renderer.h"
#include "gtest/gtest.h"
#include "meeting/conference/common/engine/video_render_subscription.h"
#include "meeting/conference/play/conf_play_shared.h"
#include "meeting/conference/play/player/conf_play_shared_factory.h"
#include "meeting/conference/play/player/conf_play_video_manager.h"
#include "meeting/conference/play/player/tests/support/recorded_video.h"

namespace play {
namespace {

using test::RecordedObject;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The sender's tint (Y, U, V) and how far coding may move it.
constexpr int kTint[3] = {150, 90, 180};
constexpr int kSlack = 12;

// Keeps the size and the centre's Y, U and V of the last picture.
class TintRenderer : public vv::VideoRenderInterface {
 public:
  explicit TintRenderer(base::WaitableEvent* wake) : wake_(wake) {}
  void OnFrame(const vv::VideoFrame& frame) override {
    scoped_refptr<vv::VideoFrameBuffer> buffer = frame.Buffer();
    scoped_refptr<vv::I420Buffer> i420 = buffer ? buffer->ToI420() : nullptr;
    if (!i420)
      return;
    const int x = i420->Width() / 2;
    const int y = i420->Height() / 2;
    std::lock_guard<std::mutex> hold(mutex_);
    ++frames_;
    width_ = i420->Width();
    height_ = i420->Height();
    yuv_[0] = i420->DataY()[y * i420->StrideY() + x];
    yuv_[1] = i420->DataU()[(y / 2) * i420->StrideU() + x / 2];
    yuv_[2] = i420->DataV()[(y / 2) * i420->StrideV() + x / 2];
    wake_->Signal();
  }
  void OnDiscardedFrame() override {}
  int Redraw() override { return 0; }
  void AddObserver(Observer*) override {}
  void RemoveObserver(Observer*) override {}
  int SetFillMode(int, int, const vv::RectF&) override { return 0; }
  int GetVideoSize(vv::VideoSize*) override { return 1; }
  int SetText(const std::string&,
              const vv::TextStyle&,
              const vv::OverlayPosition&) override {
    return 0;
  }
  int SetTimeoutImage(const base::FilePath&, base::TimeDelta) override {
    return 0;
  }
  int SetSecondTimeoutImage(const base::FilePath&, base::TimeDelta) override {
    return 0;
  }
  int SetImage(const base::FilePath&) override { return 0; }
  int TakePhoto(const base::FilePath&, vv::PhotoTakenCallback) override {
    return 0;
  }
  int GetRenderFlag() override { return 0; }
  int GetRenderState() override { return 0; }

  int frames() {
    std::lock_guard<std::mutex> hold(mutex_);
    return frames_;
  }
  void Expect(int width, int height) {
    std::lock_guard<std::mutex> hold(mutex_);
    EXPECT_EQ(width_, width);
    EXPECT_EQ(height_, height);
    for (int plane = 0; plane < 3; ++plane)
      EXPECT_NEAR(yuv_[plane], kTint[plane], kSlack) << "plane " << plane;
  }

 private:
  base::WaitableEvent* const wake_;
  std::mutex mutex_;
  int frames_ = 0;
  int width_ = 0;
  int height_ = 0;
  int yuv_[3] = {0, 0, 0};
};

class AskingController : public IPlayController {
 public:
  int NeedMoreData(int32_t, int32_t, int64_t) override {
    ++asks;
    return 0;
  }
  int asks = 0;
};

class PlayVideoManagerEngineTest : public ::testing::Test {
 protected:
  // `pictures` encoded one at a time with the library's `codec`.
  std::vector<RecordedObject> Record(const char* codec, int pictures) {
    return test::RecordTintedPictures(&env_, codec, kWidth, kHeight, kTint,
                                      pictures);
  }

  vv::pipeline_testing::VideoPipelineEnvironment env_;
};

TEST_F(PlayVideoManagerEngineTest, ASubscribedRendererShowsTheSendersTint) {
  for (const char* codec : {"H264", "VP8"}) {
    SCOPED_TRACE(codec);
    const std::vector<RecordedObject> objects = Record(codec, 20);
    ASSERT_EQ(objects.size(), 20u);
    PlayShared shared;
    shared.set_video_engine_maker([this] {
      return std::unique_ptr<vv::VideoEngineInterface>(
          new vv::VideoEngine(env_.engine()));
    });
    AskingController controller;
    PlayVideoManager manager;
    ASSERT_TRUE(manager.SetPlayController(&controller));
    ASSERT_EQ(manager.OnSessionBegin(4, kKindVideo, 0, "ann", "Ann"), 0);
    conf::VideoRenderSubscription* made = nullptr;
    manager.Subscribe(4, &made);
    std::unique_ptr<conf::VideoRenderSubscription> view(made);
    ASSERT_NE(view, nullptr);
    TintRenderer renderer(env_.wake());
    view->SetRenderer(&renderer);
    for (size_t i = 0; i < objects.size() / 2; ++i) {
      manager.OnSessionData(4, kKindVideo, 0, objects[i].bytes.data(),
                            static_cast<uint32_t>(objects[i].bytes.size()),
                            objects[i].key);
    }
    ASSERT_TRUE(env_.RunUntil([&] { return renderer.frames() >= 5; }))
        << renderer.frames();
    renderer.Expect(kWidth, kHeight);

    // Detached: the rest of the session shows nothing on it.
    view->SetRenderer(nullptr);
    const int shown = renderer.frames();
    TintRenderer second(env_.wake());
    conf::VideoRenderSubscription* other = nullptr;
    manager.Subscribe(4, &other);
    std::unique_ptr<conf::VideoRenderSubscription> second_view(other);
    // From another thread, as the user interface attaches its renderers
    // while sessions begin on the controller's.
    std::thread user([&] {
      second_view->SetRenderer(&second);
      second_view->SetRotation(vv::kVideoRotation_0);
    });
    user.join();
    for (size_t i = objects.size() / 2; i < objects.size(); ++i) {
      manager.OnSessionData(4, kKindVideo, 0, objects[i].bytes.data(),
                            static_cast<uint32_t>(objects[i].bytes.size()),
                            objects[i].key);
    }
    ASSERT_TRUE(env_.RunUntil([&] { return second.frames() >= 3; }))
        << second.frames();
    second.Expect(kWidth, kHeight);
    EXPECT_EQ(renderer.frames(), shown);
    // The begin and every object asked for the next.
    EXPECT_EQ(controller.asks, static_cast<int>(objects.size()) + 1);
    manager.OnSessionEnd(4, kKindVideo, 0);
  }
}

// No factory: Init starts a media engine of its own and the player's own
// managers make their engines on it; a recorded session then plays.
TEST_F(PlayVideoManagerEngineTest,
       StartedWithoutAFactoryItPlaysOnItsOwnEngine) {
  const std::vector<RecordedObject> objects = Record("VP8", 10);
  ASSERT_EQ(objects.size(), 10u);
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  PlaySharedOptions options;
  options.temp_dir = dir.GetPath();
  std::unique_ptr<PlayShared> shared = CreatePlayShared(options);
  ASSERT_TRUE(shared->Init(nullptr));
  EXPECT_NE(shared->media_engine(), nullptr);
  ASSERT_NE(shared->voice_track_manager(), nullptr);
  IVideoTrackManager* manager = shared->video_track_manager();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->OnSessionBegin(4, kKindVideo, 0, "ann", "Ann"), 0);
  conf::VideoRenderSubscription* made = nullptr;
  manager->Subscribe(4, &made);
  std::unique_ptr<conf::VideoRenderSubscription> view(made);
  ASSERT_NE(view, nullptr);
  TintRenderer renderer(env_.wake());
  view->SetRenderer(&renderer);
  for (const RecordedObject& object : objects) {
    manager->OnSessionData(4, kKindVideo, 0, object.bytes.data(),
                           static_cast<uint32_t>(object.bytes.size()),
                           object.key);
  }
  ASSERT_TRUE(env_.RunUntil([&] { return renderer.frames() >= 5; }))
      << renderer.frames();
  renderer.Expect(kWidth, kHeight);
  view->SetRenderer(nullptr);
  view.reset();
  manager->OnSessionEnd(4, kKindVideo, 0);
  shared->Uninit();
  EXPECT_FALSE(shared->initialised());
}

}  // namespace
}  // namespace play
