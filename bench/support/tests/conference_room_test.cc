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
#include "core/jrtc/voice/codecs/tests/support/tone.h"
#include "core/jrtc/voice/voice_engine.h"
#include "tests/server/test_server.h"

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
  // After the bursts Ann holds a steady tone, which keeps voice activity
  // detection open.
  bool steady = false;
  int64_t frames = 0;
  VoicePacer pacer([&](int64_t k) {
    const std::vector<int16_t> spoken =
        steady ? jrtc::test::MakeTone(440, -20, kVoiceRate, 1, kVoiceFrame,
                                      static_cast<size_t>(k) * kVoiceFrame)
               : probe.Microphone(k);
    ann->library->jrtc_engine()->PushMicrophone(spoken.data(), kVoiceFrame,
                                                kVoiceRate, 1);
    if (!steady)
      probe.Heard(k, bob->library->PullPlayout());
    else
      bob->library->PullPlayout();
    ann->library->PullPlayout();
    frames = k + 1;
  });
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

  // Voice activity detection is on, as the module starts it: the bursts go
  // as a few units each and the silence between them not at all, far
  // fewer than a unit every 30 ms. The voice server relayed each of them.
  // The sender may still be handing out its last unit when the pacer
  // stops: the counts are compared once the sender, the server and the
  // receiver agree.
  int64_t sent = 0;
  std::optional<testserver::VoiceRelayStats> relayed;
  ASSERT_TRUE(bob->module->WaitFor([&] {
    sent = ann->module->GetCounters().units_sent;
    relayed = room.server()->VoiceStats(0);
    return relayed.has_value() && relayed->relayed == sent &&
           bob->module->GetCounters().units_received >= sent;
  })) << sent
      << " units sent, " << (relayed ? relayed->relayed : -1) << " relayed";
  EXPECT_GT(sent, 0);
  EXPECT_LT(sent, frames / 3 / 2)
      << sent << " units in " << frames << " frames";

  // The servers relay on their own threads. Their processor time counts in
  // clock ticks, which a few units may not fill: the tone goes on until it
  // shows, bounded.
  const base::TimeDelta server_before = room.ServerCpuTime();
  steady = true;
  base::RunLoop tone_loop;
  const base::TimeTicks give_up =
      base::TimeTicks::Now() + base::TimeDelta::FromSeconds(20);
  pacer.Start(base::BindRepeating(
      [](const ConferenceRoom* room, base::TimeDelta before,
         base::TimeTicks give_up, base::RunLoop* run_loop) {
        if (room->ServerCpuTime() > before ||
            base::TimeTicks::Now() >= give_up) {
          run_loop->Quit();
        }
      },
      &room, server_before, give_up, &tone_loop));
  tone_loop.Run();
  pacer.Stop();
  EXPECT_GT(room.ServerCpuTime(), server_before);
  EXPECT_LT(room.ServerCpuTime(), ProcessCpuTime());
  // The tone went through the voice server unit after unit.
  relayed = room.server()->VoiceStats(0);
  ASSERT_TRUE(relayed.has_value());
  EXPECT_GT(relayed->relayed, sent);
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
