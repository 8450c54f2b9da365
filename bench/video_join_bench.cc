// How long a viewer who joins a running camera waits for its first picture:
// ann sends her camera (the pattern camera, 640x480 at 30 a second) through
// the loopback servers, and bob subscribes to it again and again; each
// iteration times one subscription, from the renderer being added (the
// subscription leaves at once on an authenticated channel) to its first
// decoded picture. Between subscriptions the camera runs on for a random
// part of its key-frame period, so a subscription does not land just
// after a key frame by chance. The goal: the first picture within 300 ms.
// Reported as "median_ms" and "p95_ms" of the samples.

#include <memory>
#include <optional>
#include <random>
#include <string>

#include "base/logging.h"
#include "base/time.h"
#include "bench/support/conference_room.h"
#include "bench/support/latency_samples.h"
#include "bench/support/video_attendees.h"
#include "benchmark/benchmark.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"

namespace {

// The camera frames that may pass between two subscriptions: up to three
// seconds, the encoder's periodic key-frame interval.
constexpr int kMaxGapFrames = 90;

void BM_FirstPictureAtNewViewer(benchmark::State& state) {
  logging::SetMinLogLevel(logging::LOG_WARNING);
  bench::VideoStage stage;
  if (!stage.media.ok()) {
    state.SkipWithError("the media engine did not start");
    return;
  }
  bench::ConferenceRoom room;
  std::string error;
  if (!room.Start({"ann", "bob"}, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  conf::VideoModuleImpl* ann = bench::JoinVideo(&room, &stage, "ann");
  conf::VideoModuleImpl* bob = bench::JoinVideo(&room, &stage, "bob");
  const std::optional<uint32_t> camera = bench::CameraId(&stage);
  if (!ann || !bob || !camera ||
      !bench::OpenCamera(*camera, ann, "ann", {ann, bob}) ||
      !stage.env->RunUntil(
          [&] { return ann->local()->GetState(*camera).registered; })) {
    state.SkipWithError("ann's camera was not sent");
    return;
  }
  // A viewer that leaves is gone at once, so each subscription is new.
  bob->remote()->SetDelayedRelease(false);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> gap(1, kMaxGapFrames);
  bench::LatencySamples samples;
  for (auto _ : state) {
    const int64_t sent = ann->local()->GetState(*camera).frames_sent;
    const int wait = gap(random);
    if (!stage.env->RunUntil([&] {
          return ann->local()->GetState(*camera).frames_sent >= sent + wait;
        })) {
      state.SkipWithError("ann's camera stopped");
      break;
    }
    vv::pipeline_testing::RecordingVideoSink sink(stage.env->wake());
    const base::TimeTicks subscribed = base::TimeTicks::Now();
    if (bob->remote()->AddRenderer("ann", *camera, &sink, 640, 480) < 0) {
      state.SkipWithError("bob could not view ann's camera");
      break;
    }
    const bool shown = stage.env->RunUntil([&] { return sink.frames() > 0; });
    const base::TimeDelta waited = base::TimeTicks::Now() - subscribed;
    state.SetIterationTime(waited.InSecondsF());
    bob->remote()->RemoveRenderer("ann", *camera, &sink);
    if (!shown) {
      state.SkipWithError("no picture reached the new viewer");
      break;
    }
    samples.Add(waited);
  }
  samples.Report(state);
  ann->local()->CloseLocalVideo(*camera);
  room.Close();
}

}  // namespace

BENCHMARK(BM_FirstPictureAtNewViewer)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
