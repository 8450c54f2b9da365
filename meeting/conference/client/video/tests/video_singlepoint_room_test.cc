// Single-point recording in the room: the camera's real encoded frames go
// through the stream's record stream device into the participant's file,
// on the sending side and, subscribed at the full-size layer, on the
// receiving side; the record-user mode decides whose streams are taken;
// starts that cannot work are reported as failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/scoped_temp_dir.h"
#include "meeting/conference/client/common/record_user_filter.h"
#include "meeting/conference/client/common/single_point_record_context.h"
#include "meeting/conference/client/common/tests/support/test_media_record_file.h"
#include "meeting/conference/client/video/tests/support/video_room_test.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace conf {
namespace {

class VideoSinglePointRoomTest : public VideoRoomTest {
 protected:
  VideoSinglePointRoomTest() = default;
  explicit VideoSinglePointRoomTest(vv::pipeline_testing::PictureTint tint)
      : VideoRoomTest(tint) {}
  void SetUp() override {
    VideoRoomTest::SetUp();
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
  }
  std::unique_ptr<SinglePointRecordContext> MakeContext(
      const std::string& name) {
    return SinglePointRecordContext::Create(
        temp_.GetPath().Append(name).value(), vv::MediaRecordFileParams(),
        TestFormat(), files_.Factory());
  }
  // The frames recorded for ann under `context`, or none.
  std::vector<TestMediaRecordFile::Frame> AnnFrames(
      const SinglePointRecordContext& context) {
    scoped_refptr<TestMediaRecordFile> file =
        files_.Get(context.PathFor("ann"));
    return file ? file->frames() : std::vector<TestMediaRecordFile::Frame>();
  }
  // Whole frames of the full-size layer: from a key frame, in order.
  static void ExpectWholeFramesInOrder(
      const std::vector<TestMediaRecordFile::Frame>& frames) {
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(frames.front().key_frame);
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_FALSE(frames[i].bytes.empty());
      if (i > 0) {
        EXPECT_GT(frames[i].sequence, frames[i - 1].sequence);
      }
    }
  }

  base::ScopedTempDir temp_;
  TestMediaRecordFiles files_;
};

TEST_F(VideoSinglePointRoomTest, TheSendersCameraGoesIntoHerOwnFile) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  const uint32_t camera = CameraId();
  std::unique_ptr<SinglePointRecordContext> context = MakeContext("ann_side");
  ASSERT_TRUE(context);
  ASSERT_EQ(0,
            ann->StartSinglePointRecording(context.get(), kRecordAllUsers, {}));
  EXPECT_TRUE(ann->single_point_record()->IsRecording("ann", camera));
  ASSERT_TRUE(RunUntil([&] { return AnnFrames(*context).size() >= 10; }));
  ExpectWholeFramesInOrder(AnnFrames(*context));
  EXPECT_EQ(files_.Get(context->PathFor("ann"))->params().no_writer, 0);
  EXPECT_EQ(files_.Get(context->PathFor("ann"))->params().encoded_video, 1);

  ann->StopSinglePointRecording();
  EXPECT_FALSE(ann->single_point_record()->running());
  EXPECT_EQ(context->entry_count(), 0u);
  const size_t recorded = AnnFrames(*context).size();
  EXPECT_EQ(files_.Get(context->PathFor("ann"))->closed(), 1);
  const int64_t sent = ann->local()->GetState(camera).frames_sent;
  ASSERT_TRUE(RunUntil(
      [&] { return ann->local()->GetState(camera).frames_sent >= sent + 3; }));
  EXPECT_EQ(AnnFrames(*context).size(), recorded) << "nothing after Stop";
}

TEST_F(VideoSinglePointRoomTest, TheRecordUserModeSelectsTheRemoteStreams) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  const uint32_t camera = CameraId();
  ASSERT_TRUE(
      RunUntil([&] { return ann->local()->GetState(camera).registered; }));

  struct Case {
    const char* what;
    int32_t mode;
    std::vector<std::string> accounts;
    bool ann_speaks;
    bool recorded;
  } kCases[] = {
      {"all users", kRecordAllUsers, {}, false, true},
      {"custom, ann listed", kRecordCustomSelection, {"ann"}, false, true},
      {"custom, empty list", kRecordCustomSelection, {}, false, true},
      {"custom, others only", kRecordCustomSelection, {"carl"}, false, false},
      {"speakers, ann silent", kRecordAllSpeakers, {}, false, false},
      {"speakers, ann speaks", kRecordAllSpeakers, {}, true, true},
  };
  int index = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<SinglePointRecordContext> context =
        MakeContext("case" + std::to_string(index++));
    ASSERT_TRUE(context);
    ASSERT_EQ(
        0, bob->StartSinglePointRecording(context.get(), c.mode, c.accounts));
    if (c.ann_speaks)
      SetSpeaking(bob, "ann", true);
    if (c.recorded) {
      ASSERT_TRUE(RunUntil([&] { return AnnFrames(*context).size() >= 5; }));
      ExpectWholeFramesInOrder(AnnFrames(*context));
      EXPECT_EQ(0, bob->remote()->GetState("ann", camera).requested_level);
      EXPECT_EQ(context->entry_count(), 1u);
    } else {
      // Nothing subscribes the stream, so nothing can arrive.
      ASSERT_TRUE(RunUntil([] { return true; }));
      EXPECT_FALSE(bob->remote()->GetState("ann", camera).exists);
      EXPECT_EQ(context->entry_count(), 0u);
      EXPECT_FALSE(files_.Get(context->PathFor("ann")));
    }
    bob->StopSinglePointRecording();
    // The stop reaches the remote video by a posted report.
    ASSERT_TRUE(RunUntil(
        [&] { return !bob->remote()->GetState("ann", camera).exists; }));
    EXPECT_EQ(context->entry_count(), 0u);
    if (c.ann_speaks)
      SetSpeaking(bob, "ann", false);
  }
}

TEST_F(VideoSinglePointRoomTest, AParticipantWhoLeavesHasHerFileFinished) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  const uint32_t camera = CameraId();
  std::unique_ptr<SinglePointRecordContext> context = MakeContext("leave");
  ASSERT_EQ(0,
            bob->StartSinglePointRecording(context.get(), kRecordAllUsers, {}));
  ASSERT_TRUE(RunUntil([&] { return !AnnFrames(*context).empty(); }));
  EXPECT_EQ(bob->record_stream_devices()->DeviceIdsOf("ann"),
            std::vector<uint32_t>{camera});

  bob->OnAttendeeLeft("ann");
  EXPECT_TRUE(bob->record_stream_devices()->DeviceIdsOf("ann").empty());
  EXPECT_FALSE(bob->single_point_record()->IsRecording("ann", camera));
  EXPECT_EQ(context->entry_count(), 0u);
  EXPECT_EQ(files_.Get(context->PathFor("ann"))->closed(), 1);
  ASSERT_TRUE(
      RunUntil([&] { return !bob->remote()->GetState("ann", camera).exists; }));
  bob->StopSinglePointRecording();
}

TEST_F(VideoSinglePointRoomTest, StartsThatCannotWorkAreFailures) {
  VideoModuleImpl* bob = AddModule("bob");
  EXPECT_EQ(kRecordNotAvailable,
            bob->StartSinglePointRecording(nullptr, kRecordAllUsers, {}));
  EXPECT_FALSE(bob->single_point_record()->running());
  std::unique_ptr<SinglePointRecordContext> first = MakeContext("first");
  std::unique_ptr<SinglePointRecordContext> second = MakeContext("second");
  ASSERT_EQ(0,
            bob->StartSinglePointRecording(first.get(), kRecordAllUsers, {}));
  EXPECT_EQ(-2000,
            bob->StartSinglePointRecording(second.get(), kRecordAllUsers, {}));
  bob->StopSinglePointRecording();
  EXPECT_EQ(0,
            bob->StartSinglePointRecording(second.get(), kRecordAllUsers, {}));
  bob->StopSinglePointRecording();
}

// ann's camera in a tint of its own, recorded on bob's side from the room.
class VideoSinglePointTintTest : public VideoSinglePointRoomTest {
 protected:
  static constexpr vv::pipeline_testing::PictureTint kAnnTint{60, 200};
  VideoSinglePointTintTest() : VideoSinglePointRoomTest(kAnnTint) {}
};

TEST_F(VideoSinglePointTintTest, ARemoteParticipantsFramesDecodeToHerTint) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  std::unique_ptr<SinglePointRecordContext> context = MakeContext("tint");
  ASSERT_TRUE(context);
  ASSERT_EQ(0,
            bob->StartSinglePointRecording(context.get(), kRecordAllUsers, {}));
  ASSERT_TRUE(RunUntil([&] { return AnnFrames(*context).size() >= 15; }));
  bob->StopSinglePointRecording();
  const std::vector<TestMediaRecordFile::Frame> frames = AnnFrames(*context);
  ExpectWholeFramesInOrder(frames);

  // The sink's frames are the stream's own pictures, rebuilt from the
  // room's packets (VP8, the room's codec): from the key frame on, every
  // one decodes, to ann's tint.
  const AVCodec* vp8 = avcodec_find_decoder(AV_CODEC_ID_VP8);
  ASSERT_TRUE(vp8);
  AVCodecContext* context_vp8 = avcodec_alloc_context3(vp8);
  ASSERT_GE(avcodec_open2(context_vp8, vp8, nullptr), 0);
  AVPacket* packet = av_packet_alloc();
  AVFrame* picture = av_frame_alloc();
  size_t decoded = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_GE(av_new_packet(packet, static_cast<int>(frames[i].bytes.size())),
              0);
    std::copy(frames[i].bytes.begin(), frames[i].bytes.end(), packet->data);
    ASSERT_GE(avcodec_send_packet(context_vp8, packet), 0);
    av_packet_unref(packet);
    ASSERT_GE(avcodec_receive_frame(context_vp8, picture), 0)
        << "each frame gives its picture";
    EXPECT_EQ(picture->width, CameraParam().encode_width);
    // The middle chroma sample.
    const int cx = picture->width / 4, cy = picture->height / 4;
    EXPECT_NEAR(picture->data[1][cy * picture->linesize[1] + cx], kAnnTint.u,
                20);
    EXPECT_NEAR(picture->data[2][cy * picture->linesize[2] + cx], kAnnTint.v,
                20);
    av_frame_unref(picture);
    ++decoded;
  }
  av_frame_free(&picture);
  av_packet_free(&packet);
  avcodec_free_context(&context_vp8);
  EXPECT_EQ(decoded, frames.size());
}

}  // namespace
}  // namespace conf
