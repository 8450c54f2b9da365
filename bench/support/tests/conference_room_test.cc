// The benchmarks' room end to end, at a smoke test's cost: a voice burst
// and camera pictures cross the loopback servers between two attendees
// and are measured, so that the benchmarks, which CI only builds, keep
// working.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "bench/support/conference_room.h"
#include "bench/support/latency_samples.h"
#include "bench/support/media_scope.h"
#include "bench/support/mouth_to_ear_probe.h"
#include "bench/support/video_attendees.h"
#include "bench/support/voice_attendees.h"
#include "core/jrtc/voice/voice_engine.h"

namespace bench {
namespace {

TEST(BenchConferenceRoomTest, VoiceBurstsCrossTheRoomAndAreTimed) {
  base::MessageLoop loop;
  MediaScope media;
  ASSERT_TRUE(media.ok());
  std::unique_ptr<VoiceAttendee> ann, bob;
  ConferenceRoom room;
  std::string error;
  ASSERT_TRUE(room.Start({"ann", "bob"}, &error)) << error;
  ASSERT_TRUE(JoinVoice(&room, "ann", 30, &ann, &error)) << error;
  ASSERT_TRUE(JoinVoice(&room, "bob", 30, &bob, &error)) << error;
  ASSERT_TRUE(WaitVoiceOnline({ann.get(), bob.get()}));
  ASSERT_TRUE(GrantSpeech({ann.get(), bob.get()}, ann.get(), 101));
  // Who is not in the room gets no start record.
  EXPECT_TRUE(room.Info("nobody").own_attendee.Get().base().account().empty());
  EXPECT_EQ("bob", room.Info("bob").own_attendee.Get().base().account());

  MouthToEarProbe probe;
  VoicePacer pacer([&](int64_t k) {
    const std::vector<int16_t> spoken = probe.Microphone(k);
    ann->library->jrtc_engine()->PushMicrophone(spoken.data(), kVoiceFrame,
                                                kVoiceRate, 1);
    probe.Heard(k, bob->library->PullPlayout());
    ann->library->PullPlayout();
  });
  const base::TimeDelta server_before = room.ServerCpuTime();
  base::RunLoop run_loop;
  // Bounded: a burst not heard is given up after three seconds.
  pacer.Start(base::BindRepeating(
      [](const MouthToEarProbe* probe, base::RunLoop* run_loop) {
        if (probe->done() >= 3)
          run_loop->Quit();
      },
      &probe, &run_loop));
  run_loop.Run();
  pacer.Stop();
  EXPECT_EQ(0, probe.lost());
  ASSERT_EQ(3u, probe.latencies().size());
  // At least one packet time on the way, far less than a second.
  EXPECT_GE(probe.latencies().Percentile(0),
            base::TimeDelta::FromMilliseconds(30));
  EXPECT_LT(probe.latencies().Percentile(1), base::TimeDelta::FromSeconds(1));
  // The servers relayed it, on their own threads.
  EXPECT_GT(room.ServerCpuTime(), server_before);
  EXPECT_LT(room.ServerCpuTime(), ProcessCpuTime());
  room.Close();
}

TEST(BenchConferenceRoomTest, CameraPicturesCrossTheRoomReadable) {
  VideoStage stage;
  ASSERT_TRUE(stage.media.ok());
  GlassToGlassSink sink(stage.camera.get(), stage.env->wake());
  ConferenceRoom room;
  std::string error;
  ASSERT_TRUE(room.Start({"ann", "bob"}, &error)) << error;
  conf::VideoModuleImpl* ann = JoinVideo(&room, &stage, "ann");
  conf::VideoModuleImpl* bob = JoinVideo(&room, &stage, "bob");
  ASSERT_TRUE(ann && bob);
  const std::optional<uint32_t> camera = CameraId(&stage);
  ASSERT_TRUE(camera);
  ASSERT_TRUE(OpenCamera(*camera, ann, "ann", {ann, bob}));
  ASSERT_GE(bob->remote()->AddRenderer("ann", *camera, &sink, 320, 240), 0);
  ASSERT_TRUE(
      stage.env->RunUntil([&] { return sink.latencies().size() >= 20; }));
  // Every picture read back, each number timed once.
  EXPECT_EQ(0, sink.unreadable());
  EXPECT_GE(sink.frames(), 20);
  EXPECT_GT(sink.latencies().Percentile(0), base::TimeDelta());
  EXPECT_LT(sink.latencies().Percentile(1), base::TimeDelta::FromSeconds(1));
  EXPECT_EQ(0, bob->remote()->RemoveRenderer("ann", *camera, &sink));
  EXPECT_EQ(0, ann->local()->CloseLocalVideo(*camera));
  room.Close();
}

}  // namespace
}  // namespace bench
