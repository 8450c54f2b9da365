// Two clients and the loopback servers: ann's camera (the kit's fake one)
// reaches bob's sink decrypted, in the layer bob asked for, and a 974
// moves it to another layer; a camera ann bars, or her closed video, is
// not shown by bob; a subscription whose 969 is held back is repeated every
// 5 s of the module's clock until it is answered, and one the server
// refuses is reported and asked again; without the stream cipher's vector
// nothing is asked for and the log says why; a paced frame wakes the
// render thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/jbase/memory_stream.h"
#include "meeting/conference/client/video/tests/support/error_log_capture.h"
#include "meeting/conference/client/video/tests/support/video_room_test.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {
namespace {

using VideoLoopbackTest = VideoRoomTest;
using vv::pipeline_testing::RecordingVideoSink;

TEST_F(VideoLoopbackTest, CameraReachesTheRemoteSinkInTheLayerAskedFor) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  const uint32_t camera = CameraId();
  // Layers 0 (640x480) and 2 (320x240): layer 1 would be no smaller.
  EXPECT_EQ(0b101, ann->local()->GetState(camera).layer_mask);

  RecordingVideoSink sink(env_.wake());
  ASSERT_GE(bob->remote()->AddRenderer("ann", camera, &sink, 320, 240), 0);
  EXPECT_EQ(2, bob->remote()->GetState("ann", camera).requested_level);
  ASSERT_TRUE(RunUntil([&] {
    return ann->local()->GetState(camera).registered &&
           bob->remote()->GetState("ann", camera).subscribed &&
           sink.frames() >= 3;
  }));
  EXPECT_EQ(sink.last_size(), (vv::VideoSize{320, 240}));
  EXPECT_EQ(2, bob->remote()->GetState("ann", camera).current_layer);
  EXPECT_EQ(0, bob->remote()->foreign_channel_drops());
  EXPECT_EQ(0, bob->remote()->bad_stream_drops());
  EXPECT_EQ(1u, VideoReceived(kRegShower, "ann"));
  EXPECT_EQ(1u, VideoReceived(kRegPreviewer, "bob"));

  // A larger preview asks for the full layer with 974.
  ASSERT_EQ(0, bob->remote()->SetRendererSize("ann", camera, &sink, 1280, 720));
  EXPECT_EQ(0, bob->remote()->GetState("ann", camera).requested_level);
  ASSERT_TRUE(WaitVideoReceived(kUpdatePreviewer, "bob", 1));
  ASSERT_TRUE(RunUntil([&] {
    return sink.last_size() == vv::VideoSize{640, 480};
  }));
  EXPECT_EQ(0, bob->remote()->GetState("ann", camera).current_layer);

  // ann's own preview shows the camera; without the room's permission she
  // sends nothing more while her camera goes on.
  RecordingVideoSink preview(env_.wake());
  ASSERT_EQ(0, ann->local()->AddPreview(camera, &preview));
  ASSERT_TRUE(RunUntil([&] { return preview.frames() >= 3; }));
  EXPECT_EQ(preview.last_size(), (vv::VideoSize{640, 480}));
  ann->OnVideoPermissionChanged("ann", false);
  EXPECT_TRUE(ann->local()->GetState(camera).paused);
  const int64_t sent = ann->local()->GetState(camera).frames_sent;
  const int shown = preview.frames();
  ASSERT_TRUE(RunUntil([&] { return preview.frames() >= shown + 10; }));
  EXPECT_EQ(sent, ann->local()->GetState(camera).frames_sent);
  ann->OnVideoPermissionChanged("ann", true);
  ASSERT_TRUE(RunUntil(
      [&] { return ann->local()->GetState(camera).frames_sent > sent; }));
  ASSERT_EQ(0, ann->local()->RemovePreview(camera, &preview));

  // Leaving: 970, and the video is gone with its last renderer (at once
  // without delayed release).
  bob->remote()->SetDelayedRelease(false);
  ASSERT_EQ(0, bob->remote()->RemoveRenderer("ann", camera, &sink));
  EXPECT_FALSE(bob->remote()->GetState("ann", camera).exists);
  ASSERT_TRUE(WaitVideoReceived(kUnregPreviewer, "bob", 1));
  ASSERT_EQ(0, ann->local()->CloseLocalVideo(camera));
  ASSERT_TRUE(WaitVideoReceived(kUnregShower, "ann", 1));
}

// What bob shows of ann's camera follows ann's record in bob's room: the
// camera published without its prohibiting bit (flag bit 0) and her video
// open; barred by her (the bit set), or her video closed, its frames still
// arrive and none is shown.
TEST_F(VideoLoopbackTest, ACameraItsOwnerBarsIsNotShown) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  const uint32_t camera = CameraId();
  RoomSharedData* bob_room = shared_data_[1].get();
  ConfAttendee record;
  record.mutable_base()->set_account("ann");
  record.add_video_devices()->set_device_id(camera);
  QConfAttendee ann_record(record);
  ann_record.SetVideoDevicePreviewProhibited(camera, false);
  ASSERT_TRUE(bob_room->AddAttendee(ann_record));

  RecordingVideoSink sink(env_.wake());
  ASSERT_GE(bob->remote()->AddRenderer("ann", camera, &sink, 320, 240), 0);
  ASSERT_TRUE(RunUntil([&] { return sink.frames() >= 3; }));
  const struct Case {
    const char* name;
    bool prohibited;
    bool video_closed;
    bool shown;
  } kCases[] = {
      {"barred by its owner", true, false, false},
      {"allowed again", false, false, true},
      {"her video closed", false, true, false},
      {"her video open again", false, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    QConfAttendee changed = *bob_room->FindAttendee("ann");
    changed.SetVideoDevicePreviewProhibited(camera, c.prohibited);
    changed.Mutable()->set_video_closed(c.video_closed);
    ASSERT_TRUE(bob_room->UpdateAttendee(changed));
    // The business events that tell of each change.
    if (c.video_closed != record.video_closed())
      bob->OnVideoPermissionChanged("ann", !c.video_closed);
    else
      bob->OnVideoDevicePermissionChanged("ann", camera);
    record.set_video_closed(c.video_closed);
    const int64_t arrived = bob->remote()->GetState("ann", camera).frames;
    const int shown = sink.frames();
    if (c.shown) {
      EXPECT_TRUE(RunUntil([&] { return sink.frames() >= shown + 5; }));
      continue;
    }
    ASSERT_TRUE(RunUntil([&] {
      return bob->remote()->GetState("ann", camera).frames >= arrived + 15;
    }));
    // What was already on its way to the decoder when the change came may
    // still be drawn (more of it on a loaded machine), but nothing after:
    // fifteen more pictures arrive and none of them is shown.
    const int settled = sink.frames();
    EXPECT_LE(settled, shown + 8);
    ASSERT_TRUE(RunUntil([&] {
      return bob->remote()->GetState("ann", camera).frames >= arrived + 30;
    }));
    EXPECT_EQ(settled, sink.frames());
  }
  bob->remote()->SetDelayedRelease(false);
  EXPECT_EQ(0, bob->remote()->RemoveRenderer("ann", camera, &sink));
}

// Paced, each frame bob receives is released as soon as it is due, however
// long his render thread would sleep otherwise: its arrival wakes it, so
// the pictures keep coming and none waits in the queue for a later round.
TEST_F(VideoLoopbackTest, AQueuedFrameWakesTheRenderThread) {
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  const uint32_t camera = CameraId();
  ASSERT_TRUE(bob->remote()->paced_render());
  bob->remote()->SetLongestRenderWait(base::TimeDelta::FromHours(1));
  RecordingVideoSink sink(env_.wake());
  ASSERT_GE(bob->remote()->AddRenderer("ann", camera, &sink, 320, 240), 0);
  ASSERT_TRUE(RunUntil([&] { return sink.frames() >= 30; }));
  EXPECT_LE(bob->remote()->GetState("ann", camera).queued, 2u);
  bob->remote()->SetDelayedRelease(false);
  ASSERT_EQ(0, bob->remote()->RemoveRenderer("ann", camera, &sink));
  ASSERT_EQ(0, ann->local()->CloseLocalVideo(camera));
}

// Without the stream cipher's vector bob cannot decipher ann's frames: he
// does not ask for them, and says once which setting is missing; with the
// vector set, the next change of his renderers asks for them.
TEST_F(VideoLoopbackTest, WithoutTheCipherVectorNoVideoIsAskedForAndWhySaid) {
  VideoModuleImpl* ann = AddModule("ann");
  VideoModuleImpl* bob = AddModule("bob");
  ASSERT_TRUE(StartAndWait(ann, "ann"));
  ASSERT_TRUE(StartAndWait(bob, "bob"));
  const uint32_t camera = CameraId();
  ASSERT_EQ(0, ann->local()->OpenLocalVideo(camera, CameraParam()));
  ann->OnVideoShowerAdded(AnnShower());
  ASSERT_TRUE(ann->local()->GetState(camera).sent);

  ClearStreamCipherIv();
  RecordingVideoSink sink(env_.wake());
  RecordingVideoSink second(env_.wake());
  {
    ErrorLogCapture errors;
    bob->OnVideoShowerAdded(AnnShower());
    ASSERT_GE(bob->remote()->AddRenderer("ann", camera, &sink, 320, 240), 0);
    ASSERT_GE(bob->remote()->AddRenderer("ann", camera, &second, 320, 240), 0);
    std::vector<std::string> refusals;
    for (const std::string& line : errors.lines()) {
      if (line.find("not received") != std::string::npos)
        refusals.push_back(line);
    }
    ASSERT_EQ(1u, refusals.size());
    EXPECT_NE(std::string::npos, refusals[0].find("media.stream_cipher_iv"))
        << refusals[0];
  }
  EXPECT_FALSE(bob->remote()->GetState("ann", camera).subscribed);

  ASSERT_TRUE(SetStreamCipherIv(kTestIv));
  ASSERT_EQ(0, bob->remote()->RemoveRenderer("ann", camera, &second));
  ASSERT_TRUE(RunUntil([&] {
    return bob->remote()->GetState("ann", camera).subscribed &&
           sink.frames() >= 3;
  }));
  // The one subscription is the one made with the vector.
  EXPECT_EQ(1u, VideoReceived(kRegPreviewer, "bob"));
  EXPECT_EQ(0, bob->remote()->bad_stream_drops());
  bob->remote()->SetDelayedRelease(false);
  ASSERT_EQ(0, bob->remote()->RemoveRenderer("ann", camera, &sink));
  ASSERT_EQ(0, ann->local()->CloseLocalVideo(camera));
}

TEST_F(VideoLoopbackTest, AnUnansweredSubscriptionIsRepeatedEveryFiveSeconds) {
  clock_.Advance(base::TimeDelta::FromSeconds(100));
  VideoModuleImpl* bob = AddModule("bob", &clock_);
  ASSERT_TRUE(StartAndWait(bob, "bob"));
  ASSERT_TRUE(server_->HoldVideoPreviewerAnswers(kVideoServerIndex, 2));
  const uint32_t camera = CameraId();
  RecordingVideoSink sink(env_.wake());
  ASSERT_GE(bob->remote()->AddRenderer("ann", camera, &sink, 640, 480), 0);
  bob->OnVideoShowerAdded(AnnShower());
  ASSERT_TRUE(WaitVideoReceived(kRegPreviewer, "bob", 1));

  // Each step: how far the clock moves before the tick, and how many 968
  // the server has then. A 974 sent after each tick fences the channel:
  // what the tick sent arrives before it. The third 968 is answered; once
  // its 969 is in, the video is subscribed and no tick repeats it (the
  // answer travels on its own, so the step waits for it first).
  const struct Step {
    int64_t advance_ms;
    size_t expected_968;
    bool after_the_answer;
  } kSteps[] = {{4999, 1, false},
                {1, 2, false},
                {4000, 2, false},
                {1000, 3, false},
                {5000, 3, true}};
  size_t fences = 0;
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.expected_968);
    if (step.after_the_answer) {
      ASSERT_TRUE(RunUntil(
          [&] { return bob->remote()->GetState("ann", camera).subscribed; }));
    }
    clock_.Advance(base::TimeDelta::FromMilliseconds(step.advance_ms));
    bob->OnTimer();
    ASSERT_TRUE(
        bob->SendShowerCommand(bob->remote()->GetState("ann", camera).channel,
                               kUpdatePreviewer, AnnShower(), 0));
    ASSERT_TRUE(WaitVideoReceived(kUpdatePreviewer, "bob", ++fences));
    EXPECT_EQ(step.expected_968, VideoReceived(kRegPreviewer, "bob"));
  }
  EXPECT_TRUE(bob->remote()->GetState("ann", camera).subscribed);
  EXPECT_EQ(0, bob->remote()->RemoveRenderer("ann", camera, &sink));
}

TEST_F(VideoLoopbackTest, ARefusedSubscriptionIsReportedAndAskedAgain) {
  clock_.Advance(base::TimeDelta::FromSeconds(100));
  VideoModuleImpl* bob = AddModule("bob", &clock_);
  ASSERT_TRUE(StartAndWait(bob, "bob"));
  // The server's own answer is held back; the refusal comes instead.
  ASSERT_TRUE(server_->HoldVideoPreviewerAnswers(kVideoServerIndex, 1));
  const uint32_t camera = CameraId();
  RecordingVideoSink sink(env_.wake());
  ASSERT_GE(bob->remote()->AddRenderer("ann", camera, &sink, 640, 480), 0);
  bob->OnVideoShowerAdded(AnnShower());
  ASSERT_TRUE(WaitVideoReceived(kRegPreviewer, "bob", 1));
  const int32_t channel = bob->remote()->GetState("ann", camera).channel;

  base::MemoryStream refusal;
  refusal.WriteInt32(-2000);
  refusal.WriteInt32(0);
  std::vector<std::string> errors;
  auto capture = std::make_unique<ErrorLogCapture>();
  // On another channel it names no waiting video; on the video's own it
  // names this one.
  bob->remote()->OnDataMessage((channel + 1) % kVideoChannelCount,
                               kRegPreviewerRespond, refusal.buffer(),
                               refusal.size());
  EXPECT_EQ(0, bob->remote()->GetState("ann", camera).refused_with);
  bob->remote()->OnDataMessage(channel, kRegPreviewerRespond, refusal.buffer(),
                               refusal.size());
  errors = capture->lines();
  capture.reset();
  EXPECT_EQ(2, bob->remote()->refused_subscriptions());
  EXPECT_EQ(-2000, bob->remote()->GetState("ann", camera).refused_with);
  EXPECT_FALSE(bob->remote()->GetState("ann", camera).subscribed);
  ASSERT_EQ(2u, errors.size());
  EXPECT_NE(std::string::npos, errors[0].find("no video there waits"))
      << errors[0];
  EXPECT_NE(std::string::npos, errors[1].find("ann's device")) << errors[1];
  EXPECT_NE(std::string::npos, errors[1].find("-2000")) << errors[1];

  // Five seconds on it is asked again, and this time taken.
  clock_.Advance(base::TimeDelta::FromSeconds(5));
  bob->OnTimer();
  ASSERT_TRUE(WaitVideoReceived(kRegPreviewer, "bob", 2));
  ASSERT_TRUE(RunUntil(
      [&] { return bob->remote()->GetState("ann", camera).subscribed; }));
  EXPECT_EQ(0, bob->remote()->GetState("ann", camera).refused_with);
  EXPECT_EQ(0, bob->remote()->RemoveRenderer("ann", camera, &sink));
}

}  // namespace
}  // namespace conf
