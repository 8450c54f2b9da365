// The video sources of the engine's Video interface on the real pipeline:
// a local camera's preview and a view of a remote video, each feeding the
// renderer attached last, turned and mirrored on the way, and ending its
// preview or view when deleted, also when the module went first.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/vv/video/tests/support/recording_renderer.h"
#include "meeting/conference/client/video/tests/support/video_room_test.h"

namespace conf {
namespace {

using vv::pipeline_testing::RecordingRenderer;

class VideoRenderSourcesTest : public VideoRoomTest {};

TEST_F(VideoRenderSourcesTest, ALocalPreviewFeedsTheAttachedRenderer) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  Video* video = ann;
  EXPECT_EQ(nullptr, video->GetLocalVideoSource(0x00050007))
      << "no such camera";
  EXPECT_EQ(nullptr, static_cast<Video*>(bob)->GetLocalVideoSource(CameraId()))
      << "bob's module has the camera closed";

  std::unique_ptr<VideoRenderSubscription> source(
      video->GetLocalVideoSource(CameraId()));
  ASSERT_NE(nullptr, source);
  EXPECT_EQ(1u, ann->render_source_count());
  // The first preview of the camera is told, and a second is not.
  const std::string camera = std::to_string(CameraId());
  EXPECT_EQ(std::vector<uint32_t>{CameraId()}, ann->GetPreviewingLocalVideos());
  std::unique_ptr<VideoRenderSubscription> again(
      video->GetLocalVideoSource(CameraId()));
  ASSERT_NE(nullptr, again);
  again.reset();
  EXPECT_EQ(std::vector<uint32_t>{CameraId()}, ann->GetPreviewingLocalVideos());
  RecordingRenderer first;
  source->SetRenderer(&first);
  ASSERT_TRUE(RunUntil([&] { return first.frames() >= 3; }));
  const auto [width, height] = first.size();
  ASSERT_GT(width, 0);
  ASSERT_NE(width, height);

  // Another renderer takes over; a quarter turn swaps the sides.
  RecordingRenderer second;
  source->SetRotation(vv::kVideoRotation_90);
  source->SetMirror(vv::kMirrorHorizontal);
  EXPECT_EQ(vv::kVideoRotation_90, source->GetRotation());
  EXPECT_EQ(vv::kMirrorHorizontal, source->GetMirror());
  source->SetRenderer(&second);
  const int first_frames = first.frames();
  ASSERT_TRUE(RunUntil([&] { return second.frames() >= 3; }));
  EXPECT_EQ(std::make_pair(height, width), second.size());
  EXPECT_EQ(first_frames, first.frames()) << "the first got no more";
  // The renderer's own operations go through the stage.
  source->SetRenderer(nullptr);
  const int second_frames = second.frames();
  source.reset();
  EXPECT_EQ(0u, ann->render_source_count());
  EXPECT_EQ(second_frames, second.frames());
  // The last one gone ends the camera's preview.
  EXPECT_TRUE(ann->GetPreviewingLocalVideos().empty());
  EXPECT_EQ(std::vector<std::string>({camera + "/1", camera + "/0"}),
            shared_data_.front()->local_previews);
}

TEST_F(VideoRenderSourcesTest, ARemoteViewFollowsItsSizeAndEndsWithTheSource) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  const uint32_t camera = CameraId();
  Video* video = bob;
  std::unique_ptr<VideoRenderSubscription> first(
      video->GetRemoteVideoSource("ann", camera, 320, 240));
  std::unique_ptr<VideoRenderSubscription> second(
      video->GetRemoteVideoSource("ann", camera, 160, 120));
  ASSERT_NE(nullptr, first);
  ASSERT_NE(nullptr, second);
  RecordingRenderer renderer;
  first->SetRenderer(&renderer);
  ASSERT_TRUE(RunUntil([&] { return renderer.frames() >= 3; }));

  struct SizeCase {
    const char* what;
    VideoRenderSubscription* source;
    const char* account;
    int32_t result;
  } kCases[] = {
      {"its own view", first.get(), "ann", 0},
      {"another account's name", first.get(), "carl", -2000},
      {"a pointer the module never gave", nullptr, "ann", -2000},
  };
  for (const SizeCase& c : kCases) {
    EXPECT_EQ(c.result,
              video->SetRemoteVideoSize(c.account, camera, c.source, 640, 360))
        << c.what;
  }
  std::unique_ptr<VideoRenderSubscription> local(
      static_cast<Video*>(ann)->GetLocalVideoSource(camera));
  ASSERT_NE(nullptr, local);
  EXPECT_EQ(-2000, static_cast<Video*>(ann)->SetRemoteVideoSize(
                       "ann", camera, local.get(), 640, 360))
      << "a local preview has no remote size";

  // The remote preview lasts while one view is left.
  const auto previewed = [&] {
    return bob->remote()->GetState("ann", camera).exists;
  };
  second.reset();
  EXPECT_TRUE(previewed());
  first.reset();
  EXPECT_EQ(0u, bob->render_source_count());
}

TEST_F(VideoRenderSourcesTest, SourcesOutlivingTheirModuleFreeNothing) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  std::unique_ptr<VideoRenderSubscription> local(
      static_cast<Video*>(ann)->GetLocalVideoSource(CameraId()));
  std::unique_ptr<VideoRenderSubscription> remote(
      static_cast<Video*>(bob)->GetRemoteVideoSource("ann", CameraId(), 320,
                                                     240));
  ASSERT_NE(nullptr, local);
  ASSERT_NE(nullptr, remote);
  RecordingRenderer renderer;
  local->SetRenderer(&renderer);
  TearDown();
  // Under the address sanitizer a freed module would be touched here.
  local->SetMirror(vv::kMirrorVertical);
  local.reset();
  remote.reset();
}

}  // namespace
}  // namespace conf
