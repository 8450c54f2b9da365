// One remote video without the network: the layer it asks for, how its
// queue paces frames and stays bounded, and its preview slots. The engine
// is a library that decodes nothing, so only the video's own state shows.
#include "meeting/conference/client/video/remote_video.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/message_loop.h"
#include "core/jrtc/api/tests/support/null_video_engine.h"
#include "core/jrtc/api/tests/support/test_media_library.h"

namespace conf {
namespace {

class NoVideoLibraryEngine : public jrtc::EngineInterface,
                             public jrtc::NullVideoEngine {
 public:
  int Init() override { return 0; }
  void Terminate() override {}
  jrtc::VideoEngine* GetVideoEngine() override { return this; }
  int SetUp(int) override { return 0; }
};

class NullSink : public vv::VideoSinkInterface {
 public:
  void OnFrame(const vv::VideoFrame&) override {}
  void OnDiscardedFrame() override {}
};

class RemoteVideoTest : public ::testing::Test {
 protected:
  std::unique_ptr<RemoteVideo> Make() {
    return std::make_unique<RemoteVideo>(&video_engine_, "ann", 0x10001, 1);
  }
  scoped_refptr<base::RefCountedMemory> Payload() {
    return base::MakeRefCounted<base::RefCountedBytes>(size_t{16});
  }
  // A frame of `layer` sent at `timestamp` that arrives now.
  void Frame(RemoteVideo* video, int32_t timestamp, int32_t layer = 0) {
    video->OnFrame(Payload(), timestamp, 1, layer, 0, false, false, now_);
  }

  base::MessageLoop loop_;
  jrtc::TestMediaLibrary library_;
  NoVideoLibraryEngine engine_;
  vv::VideoEngine video_engine_{&engine_};
  base::TimeTicks now_ = base::TimeTicks() + base::TimeDelta::FromSeconds(50);
};

TEST_F(RemoteVideoTest, TheLayerFollowsModePreviewsAndRecording) {
  struct Case {
    int32_t mode;
    bool full;              // the room forces the full stream
    int32_t width, height;  // one preview, none when 0
    bool recording;
    int32_t expected;
  } kCases[] = {
      {0, false, 320, 240, false, 2},
      {0, false, 640, 360, false, 1},
      {0, false, 640, 480, false, 1},
      {0, false, 1280, 720, false, 0},
      {0, false, 0, 0, false, 0},
      {0, false, 320, 240, true, 0},
      {1, false, 1280, 720, false, 2},
      {2, false, 320, 240, false, 1},
      {3, false, 320, 240, false, 0},
      // Forced, every mode and size asks for the full layer.
      {0, true, 320, 240, false, 0},
      {0, true, 640, 360, false, 0},
      {0, true, 1280, 720, false, 0},
      {1, true, 320, 240, false, 0},
      {2, true, 320, 240, false, 0},
      {3, true, 320, 240, false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " forced " << c.full
                                    << " " << c.width << "x" << c.height);
    std::unique_ptr<RemoteVideo> video = Make();
    NullSink sink;
    if (c.width) {
      ASSERT_EQ(0, video->AddPreview(&sink, c.width, c.height));
    }
    video->set_module_recording(c.recording);
    EXPECT_EQ(c.expected, video->ChooseLayer(c.mode, c.full));
    EXPECT_EQ(c.expected, video->requested_level());
  }
}

TEST_F(RemoteVideoTest, QueuedFramesComeAtFourFifthsOfTheirSpacing) {
  std::unique_ptr<RemoteVideo> video = Make();
  video->set_subscribed(true);
  // Three frames 40 ms apart arrive together: released now, +32, +64.
  Frame(video.get(), 1000);
  Frame(video.get(), 1040);
  Frame(video.get(), 1080);
  EXPECT_EQ(video->queued_frames(), 3u);
  EXPECT_EQ(video->ReleaseDueFrames(now_),
            base::TimeDelta::FromMilliseconds(32));
  EXPECT_EQ(
      video->ReleaseDueFrames(now_ + base::TimeDelta::FromMilliseconds(32)),
      base::TimeDelta::FromMilliseconds(32));
  EXPECT_EQ(video->queued_frames(), 1u);
  // A gap above 500 ms is released at once, as is a frame that comes more
  // than 15 ms after the last release.
  Frame(video.get(), 1700);
  EXPECT_EQ(video->queued_frames(), 2u);
  now_ += base::TimeDelta::FromMilliseconds(100);
  Frame(video.get(), 1740);
  // Everything waiting is due now.
  EXPECT_LE(video->ReleaseDueFrames(now_), base::TimeDelta());
  EXPECT_LE(video->ReleaseDueFrames(now_), base::TimeDelta());
  EXPECT_EQ(video->ReleaseDueFrames(now_), base::TimeDelta::Max());
  EXPECT_EQ(video->queued_frames(), 0u);
}

TEST_F(RemoteVideoTest, ABacklogIsCompressedAndTheQueueIsBounded) {
  std::unique_ptr<RemoteVideo> video = Make();
  // 400 ms apart: each 320 ms after the last; the 17th would be more than
  // 5 s ahead, so every waiting delay shrinks by a fifth.
  for (int i = 0; i <= 16; ++i)
    Frame(video.get(), 1000 + 400 * i);
  // Without compression the last release would be 16 x 320 = 5120 ms
  // away; with it 4096.
  while (video->queued_frames() > 1)
    video->ReleaseDueFrames(now_ + base::TimeDelta::FromSeconds(10));
  EXPECT_EQ(video->ReleaseDueFrames(now_),
            base::TimeDelta::FromMilliseconds(4096));
  // However many arrive, at most kMaxQueuedFrames wait.
  for (int i = 0; i < 1000; ++i)
    Frame(video.get(), 100000 + i);
  EXPECT_EQ(video->queued_frames(), RemoteVideo::kMaxQueuedFrames);
  // A frame of another layer empties the queue first.
  Frame(video.get(), 200000, 2);
  EXPECT_EQ(video->queued_frames(), 1u);
  EXPECT_EQ(video->current_layer(), 2);
  video->ResetReceive();
  EXPECT_EQ(video->queued_frames(), 0u);
  EXPECT_FALSE(video->subscribed());
}

TEST_F(RemoteVideoTest, PreviewsTakeSixteenSlotsAndEachSinkOnce) {
  std::unique_ptr<RemoteVideo> video = Make();
  std::vector<NullSink> sinks(RemoteVideo::kMaxPreviews + 1);
  for (int i = 0; i < RemoteVideo::kMaxPreviews; ++i)
    EXPECT_EQ(i, video->AddPreview(&sinks[i], 320, 240));
  EXPECT_EQ(-1, video->AddPreview(&sinks.back(), 320, 240));
  EXPECT_TRUE(video->RemovePreview(&sinks[3]));
  EXPECT_EQ(-1, video->AddPreview(&sinks[4], 320, 240));  // already shown
  EXPECT_EQ(3, video->AddPreview(&sinks.back(), 320, 240));
  EXPECT_FALSE(video->RemovePreview(&sinks[3]));
  EXPECT_TRUE(video->IsInUse());
  for (NullSink& sink : sinks)
    video->RemovePreview(&sink);
  EXPECT_FALSE(video->HasPreview());
  EXPECT_FALSE(video->IsInUse());
}

}  // namespace
}  // namespace conf
