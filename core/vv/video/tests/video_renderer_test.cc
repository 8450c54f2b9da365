// Window renderers and photos: frames of the fake camera drawn into widgets
// under the offscreen platform, photos written into files that decode.
#include "core/vv/video/video_renderer.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "core/vv/video/image_files.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

class OutputSizeRecorder : public VideoRenderInterface::Observer {
 public:
  void OnVideoOutputSizeChanged(VideoRenderInterface*,
                                const VideoSize& size) override {
    sizes.push_back(size);
  }
  std::vector<VideoSize> sizes;
};

using PhotoResults = pipeline_testing::PhotoLog;

class VideoRendererPipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    window_ = std::make_unique<QWidget>();
    window_->resize(320, 240);
    window_->show();
  }

  std::unique_ptr<VideoRenderInterface> Renderer() {
    return env_.video_engine()->CreateRenderer(window_.get(), 0, 2, RectF(),
                                               false);
  }
  base::FilePath PathOf(const std::string& name) const {
    return dir_.GetPath().AppendASCII(name);
  }
  PhotoTakenCallback Recorder(PhotoResults* results) {
    return base::BindRepeating(&PhotoResults::Record,
                               base::Unretained(results));
  }

  pipeline_testing::VideoPipelineEnvironment env_;
  base::ScopedTempDir dir_;
  std::unique_ptr<QWidget> window_;
};

TEST_F(VideoRendererPipelineTest, DrawsCameraFramesReportsTheSizeAndPhotos) {
  std::unique_ptr<VideoRenderInterface> renderer = Renderer();
  ASSERT_NE(renderer, nullptr);
  OutputSizeRecorder sizes;
  renderer->AddObserver(&sizes);
  std::unique_ptr<VideoCaptureInterface> capturer =
      env_.video_engine()->CreateCapturer(env_.CameraName());
  ASSERT_NE(capturer, nullptr);
  capturer->SetRotation(kVideoRotation_90);
  capturer->AddOrUpdateVideoSink(renderer.get(), VideoSinkWants());
  capturer->Start(VideoFormat{640, 480, 30.0f, 9}, 1, 5000);
  ASSERT_TRUE(env_.RunUntil([&] { return !sizes.sizes.empty(); }));
  EXPECT_EQ(sizes.sizes.front(), (VideoSize{480, 640}));
  VideoSize drawn;
  EXPECT_EQ(renderer->GetVideoSize(&drawn), 0);
  EXPECT_EQ(drawn, (VideoSize{480, 640}));

  const struct Case {
    const char* name;
  } kCases[] = {{"drawn.jpg"}, {"drawn.JPG"}, {"drawn.png"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PhotoResults photos;
    EXPECT_EQ(renderer->TakePhoto(PathOf(c.name), Recorder(&photos)), 0);
    ASSERT_TRUE(env_.RunUntil([&] { return !photos.results.empty(); }));
    EXPECT_EQ(photos.results, std::vector<int>{0});
    EXPECT_EQ(photos.paths.front(), PathOf(c.name));
    std::string bytes;
    ASSERT_TRUE(base::ReadFileToString(PathOf(c.name), &bytes));
    const bool jpeg = bytes.compare(0, 3, "\xFF\xD8\xFF") == 0;
    EXPECT_EQ(jpeg, std::string(c.name) != "drawn.png");
  }
  scoped_refptr<I420Buffer> photo = LoadImageAsI420(PathOf("drawn.jpg"));
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->Width(), 480);
  EXPECT_EQ(photo->Height(), 640);

  capturer->Stop();
  capturer->RemoveVideoSink(renderer.get());
  renderer->RemoveObserver(&sizes);
}

TEST_F(VideoRendererPipelineTest, ImagesLoadFromFilesOrFailWithoutTheLibrary) {
  std::unique_ptr<VideoRenderInterface> renderer = Renderer();
  ASSERT_NE(renderer, nullptr);
  scoped_refptr<I420Buffer> picture = I420Buffer::Create(64, 48);
  ASSERT_NE(picture, nullptr);
  I420Buffer::SetBlack(picture.get());
  ASSERT_EQ(SaveI420AsImage(picture, PathOf("still.png")), 0);

  const base::FilePath missing = PathOf("missing.png");
  const base::FilePath none;
  const base::TimeDelta delay = base::TimeDelta::FromMilliseconds(2500);
  EXPECT_EQ(renderer->SetImage(missing), -1);
  EXPECT_EQ(renderer->SetTimeoutImage(missing, delay), -1);
  EXPECT_EQ(renderer->SetSecondTimeoutImage(missing, delay), -1);
  EXPECT_EQ(renderer->SetImage(PathOf("still.png")), 0);
  EXPECT_EQ(renderer->SetTimeoutImage(PathOf("still.png"), delay), 0);
  EXPECT_EQ(renderer->SetSecondTimeoutImage(PathOf("still.png"), delay), 0);
  EXPECT_EQ(renderer->SetImage(none), 0);
  EXPECT_EQ(renderer->SetTimeoutImage(none, delay), 0);
  EXPECT_EQ(renderer->GetRenderFlag(), 1);
  EXPECT_EQ(renderer->GetRenderState(), 1);
  EXPECT_EQ(renderer->SetFillMode(0, 1, RectF()), 0);
}

TEST_F(VideoRendererPipelineTest, PendingPhotosDieWithTheRendererUnreported) {
  PhotoResults photos;
  {
    std::unique_ptr<VideoRenderInterface> renderer = Renderer();
    ASSERT_NE(renderer, nullptr);
    for (int i = 0; i < 3; ++i)
      renderer->TakePhoto(PathOf("never" + std::to_string(i) + ".png"),
                          Recorder(&photos));
  }
  env_.RunUntil([] { return false; }, base::TimeDelta::FromMilliseconds(50));
  EXPECT_TRUE(photos.results.empty());
  EXPECT_FALSE(base::PathExists(PathOf("never0.png")));
}

TEST_F(VideoRendererPipelineTest, EveryPhotoRequestOfACapturerIsServed) {
  std::unique_ptr<VideoCaptureInterface> capturer =
      env_.video_engine()->CreateCapturer(env_.CameraName());
  ASSERT_NE(capturer, nullptr);
  capturer->Start(VideoFormat{640, 480, 30.0f, 9}, 1, 5000);
  constexpr int kPhotos = 100;
  PhotoResults photos;
  for (int i = 0; i < kPhotos; ++i) {
    const size_t before = photos.results.size();
    capturer->TakePhoto(PathOf("photo" + std::to_string(i) + ".jpg"),
                        Recorder(&photos));
    // A second request while the first is under way is answered too.
    capturer->TakePhoto(PathOf("again" + std::to_string(i) + ".png"),
                        Recorder(&photos));
    ASSERT_TRUE(
        env_.RunUntil([&] { return photos.results.size() >= before + 2; }));
  }
  capturer->Stop();
  ASSERT_EQ(photos.results.size(), static_cast<size_t>(2 * kPhotos));
  for (int i = 0; i < kPhotos; ++i) {
    for (const std::string& name : {"photo" + std::to_string(i) + ".jpg",
                                    "again" + std::to_string(i) + ".png"}) {
      SCOPED_TRACE(name);
      const size_t index = static_cast<size_t>(2 * i) + (name[0] == 'a');
      EXPECT_EQ(photos.results[index], 0);
      EXPECT_EQ(photos.paths[index], PathOf(name));
      scoped_refptr<I420Buffer> photo = LoadImageAsI420(PathOf(name));
      ASSERT_NE(photo, nullptr);
      EXPECT_EQ(photo->Width(), 640);
      EXPECT_EQ(photo->Height(), 480);
    }
  }
}

TEST_F(VideoRendererPipelineTest, AReceiveStreamPhotographsDecodedFrames) {
  std::unique_ptr<VideoCaptureInterface> capturer =
      env_.video_engine()->CreateCapturer(env_.CameraName());
  std::unique_ptr<VideoRecvStreamInterface> receiver =
      env_.video_engine()->CreateRecvStream();
  ASSERT_NE(capturer, nullptr);
  ASSERT_NE(receiver, nullptr);
  pipeline_testing::LoopbackVideoTransport transport(env_.wake());
  transport.set_receiver(receiver.get());
  std::unique_ptr<VideoSendStreamInterface> sender =
      env_.video_engine()->CreateSendStreamForCapturer(
          capturer.get(), &transport, 1, env_.Codec("VP8", 640, 480));
  ASSERT_NE(sender, nullptr);
  sender->Start();
  capturer->Start(VideoFormat{640, 480, 30.0f, 9}, 1, 5000);
  for (int i = 0; i < 3; ++i) {
    PhotoResults photos;
    const base::FilePath path = PathOf("remote" + std::to_string(i) + ".png");
    receiver->TakePhoto(path, Recorder(&photos));
    ASSERT_TRUE(env_.RunUntil([&] { return !photos.results.empty(); }));
    EXPECT_EQ(photos.results, std::vector<int>{0});
    scoped_refptr<I420Buffer> photo = LoadImageAsI420(path);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->Width(), 640);
  }
  sender->Stop();
  capturer->Stop();
  transport.set_receiver(nullptr);
}

}  // namespace
}  // namespace vv
