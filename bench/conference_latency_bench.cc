// Media latency between the attendees of one room, through the loopback
// conference servers, with the real codecs and client modules, all in this
// process:
// - voice mouth to ear: a tone burst spoken into the speaker's microphone
//   until it is heard in the listener's playout (engines without devices,
//   driven 10 ms at a time at the pace of real time), by the voice packet
//   time;
// - video glass to glass: a camera picture carrying its number until the
//   remote renderer gets it, by the renderer's width (the layer it asks
//   for); and until the remote window has drawn it, by the camera's size
//   (640x480 or 1280x720, 30 a second, sent at that size and rate), with
//   the pictures drawn a second;
// - screen share glass to glass: a numbered 1280x720 desktop captured 10
//   times a second until the viewer's decoded picture shows the number, in
//   JPEG-tile mode and in video mode;
// - the processor time per client with three attendees in the room, each
//   speaking, one camera seen by the other two (the servers' threads left
//   out); and the same with a 1080p camera that its owner also forwards to
//   0 or 3 net-render boxes (the boxes' threads counted in).
// Latencies are reported as the counters "median_ms" and "p95_ms", the
// processor time as "cpu_per_client_pct" (percent of one core, the
// benchmark thread's device work included) beside "server_cpu_pct". One
// iteration is one window of samples, so a longer --benchmark_min_time
// gathers more of them; the room is made once a run.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "bench/support/conference_room.h"
#include "bench/support/latency_samples.h"
#include "bench/support/media_scope.h"
#include "bench/support/mouth_to_ear_probe.h"
#include "bench/support/net_render_boxes.h"
#include "bench/support/screen_share_attendees.h"
#include "bench/support/video_attendees.h"
#include "bench/support/voice_attendees.h"
#include "benchmark/benchmark.h"
#include "core/jrtc/voice/codecs/tests/support/tone.h"
#include "core/jrtc/voice/voice_engine.h"

namespace {

constexpr size_t kBurstsPerIteration = 8;
constexpr int kWarmUpPictures = 15;
constexpr size_t kPicturesPerIteration = 60;
constexpr double kAttendeeHz[] = {440, 660, 880};
constexpr base::TimeDelta kCpuWindow = base::TimeDelta::FromSeconds(2);

// The engines' progress lines would drown the figures.
void QuietLogs() {
  logging::SetMinLogLevel(logging::LOG_WARNING);
}

void BM_VoiceMouthToEar(benchmark::State& state) {
  QuietLogs();
  base::MessageLoop loop;
  bench::MediaScope media;
  if (!media.ok()) {
    state.SkipWithError("the media engine did not start");
    return;
  }
  const int32_t packet_time = static_cast<int32_t>(state.range(0));
  std::string error;
  // The engines outlive the room's modules, which use them.
  std::unique_ptr<bench::VoiceAttendee> ann, bob;
  bench::ConferenceRoom room;
  if (!room.Start({"ann", "bob"}, &error) ||
      !bench::JoinVoice(&room, "ann", packet_time, &ann, &error) ||
      !bench::JoinVoice(&room, "bob", packet_time, &bob, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!bench::WaitVoiceOnline({ann.get(), bob.get()})) {
    state.SkipWithError("a voice channel did not come online");
    return;
  }
  if (!bench::GrantSpeech({ann.get(), bob.get()}, ann.get(), 101)) {
    state.SkipWithError("ann's voice was not registered");
    return;
  }

  bench::MouthToEarProbe probe;
  bench::VoicePacer pacer([&](int64_t k) {
    const std::vector<int16_t> spoken = probe.Microphone(k);
    ann->library->jrtc_engine()->PushMicrophone(
        spoken.data(), bench::kVoiceFrame, bench::kVoiceRate, 1);
    probe.Heard(k, bob->library->PullPlayout());
    // ann's playout is drained as her device would.
    ann->library->PullPlayout();
  });
  size_t wanted = 0;
  base::RunLoop* running = nullptr;
  pacer.Start(base::BindRepeating(
      [](const bench::MouthToEarProbe* probe, const size_t* wanted,
         base::RunLoop** running) {
        if (*running && probe->done() >= *wanted)
          (*running)->Quit();
      },
      &probe, &wanted, &running));
  for (auto _ : state) {
    wanted += kBurstsPerIteration;
    base::RunLoop run_loop;
    running = &run_loop;
    run_loop.Run();
    running = nullptr;
  }
  pacer.Stop();
  probe.latencies().Report(state);
  state.counters["lost"] = probe.lost();
  room.Close();
}

// ann's video module sends the stage's camera at `width` x `height` and
// bob's module takes it, in a room started here; false (with the reason
// given to `state`) when a step fails.
struct VideoPair {
  bench::ConferenceRoom room;
  conf::VideoModuleImpl* ann = nullptr;
  conf::VideoModuleImpl* bob = nullptr;
  uint32_t camera = 0;

  bool Start(benchmark::State& state,
             bench::VideoStage* stage,
             int width,
             int height) {
    std::string error;
    if (!room.Start({"ann", "bob"}, &error)) {
      state.SkipWithError(error.c_str());
      return false;
    }
    ann = bench::JoinVideo(&room, stage, "ann");
    bob = bench::JoinVideo(&room, stage, "bob");
    const std::optional<uint32_t> id = bench::CameraId(stage);
    if (!ann || !bob) {
      state.SkipWithError("the video modules did not start");
      return false;
    }
    if (!id || !bench::OpenCamera(*id, ann, "ann", {ann, bob}, width, height)) {
      state.SkipWithError("the camera did not open");
      return false;
    }
    camera = *id;
    return true;
  }
};

// Runs the pictures in until each iteration has its share of `samples`;
// false when they stopped.
bool GatherPictures(benchmark::State& state,
                    bench::VideoStage* stage,
                    bench::LatencySamples* samples) {
  samples->Clear();
  size_t wanted = 0;
  for (auto _ : state) {
    wanted += kPicturesPerIteration;
    if (!stage->env->RunUntil([&] { return samples->size() >= wanted; })) {
      state.SkipWithError("the pictures stopped");
      return false;
    }
  }
  return true;
}

void BM_VideoGlassToGlass(benchmark::State& state) {
  QuietLogs();
  bench::VideoStage stage;
  if (!stage.media.ok()) {
    state.SkipWithError("the media engine did not start");
    return;
  }
  // Outlives the room's modules, which render to it.
  bench::GlassToGlassSink sink(stage.camera.get(), stage.env->wake());
  VideoPair pair;
  if (!pair.Start(state, &stage, 640, 480))
    return;
  const int width = static_cast<int>(state.range(0));
  if (pair.bob->remote()->AddRenderer("ann", pair.camera, &sink, width,
                                      width * 3 / 4) < 0 ||
      !stage.env->RunUntil([&] { return sink.frames() >= kWarmUpPictures; })) {
    state.SkipWithError("no picture reached the remote renderer");
    return;
  }
  GatherPictures(state, &stage, &sink.latencies());
  sink.latencies().Report(state);
  state.counters["unreadable"] = sink.unreadable();
  pair.bob->remote()->RemoveRenderer("ann", pair.camera, &sink);
  pair.ann->local()->CloseLocalVideo(pair.camera);
  pair.room.Close();
}

void BM_VideoGlassToGlassRendered(benchmark::State& state) {
  QuietLogs();
  const int width = static_cast<int>(state.range(0));
  const int height = width * 9 / 16 == 720 ? 720 : width * 3 / 4;
  bench::VideoStage stage(width, height);
  if (!stage.media.ok()) {
    state.SkipWithError("the media engine did not start");
    return;
  }
  // Outlives the room's modules, which render to it.
  bench::RenderedGlassToGlass window(&stage, width, height);
  if (!window.ok()) {
    state.SkipWithError("no renderer for the window");
    return;
  }
  VideoPair pair;
  if (!pair.Start(state, &stage, width, height))
    return;
  if (pair.bob->remote()->AddRenderer("ann", pair.camera, &window, width,
                                      height) < 0 ||
      !stage.env->RunUntil(
          [&] { return window.latencies().size() >= kWarmUpPictures; })) {
    state.SkipWithError("no picture was drawn in the remote window");
    return;
  }
  const base::TimeTicks start = base::TimeTicks::Now();
  GatherPictures(state, &stage, &window.latencies());
  const double seconds = (base::TimeTicks::Now() - start).InSecondsF();
  window.latencies().Report(state);
  state.counters["pictures_per_s"] =
      seconds > 0 ? static_cast<double>(window.latencies().size()) / seconds
                  : 0;
  state.counters["unreadable"] = window.unreadable();
  pair.bob->remote()->RemoveRenderer("ann", pair.camera, &window);
  pair.ann->local()->CloseLocalVideo(pair.camera);
  pair.room.Close();
}

void RunThreeClientsCpu(benchmark::State& state,
                        bench::VideoStage& stage,
                        int render_boxes) {
  QuietLogs();
  if (!stage.media.ok()) {
    state.SkipWithError("the media engine did not start");
    return;
  }
  const std::vector<std::string> accounts = {"ann", "bob", "cat"};
  // The engines and sinks outlive the room's modules, which use them.
  std::vector<std::unique_ptr<bench::VoiceAttendee>> voices(accounts.size());
  std::vector<std::unique_ptr<bench::GlassToGlassSink>> sinks;
  bench::ConferenceRoom room;
  std::string error;
  if (!room.Start(accounts, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<bench::VoiceAttendee*> everyone;
  std::vector<conf::VideoModuleImpl*> videos;
  for (size_t i = 0; i < accounts.size(); ++i) {
    if (!bench::JoinVoice(&room, accounts[i], conf::kDefaultVoicePacketTimeMs,
                          &voices[i], &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    everyone.push_back(voices[i].get());
  }
  for (const std::string& account : accounts) {
    videos.push_back(bench::JoinVideo(&room, &stage, account));
    if (!videos.back()) {
      state.SkipWithError("a video module did not start");
      return;
    }
  }
  if (!bench::WaitVoiceOnline(everyone)) {
    state.SkipWithError("a voice channel did not come online");
    return;
  }
  for (size_t i = 0; i < everyone.size(); ++i) {
    if (!bench::GrantSpeech(everyone, everyone[i],
                            static_cast<uint32_t>(101 + i))) {
      state.SkipWithError("a voice was not registered");
      return;
    }
  }
  const std::optional<uint32_t> camera = bench::CameraId(&stage);
  if (!camera || !bench::OpenCamera(*camera, videos[0], "ann", videos)) {
    state.SkipWithError("the camera did not open");
    return;
  }
  for (size_t i = 1; i < videos.size(); ++i) {
    sinks.push_back(std::make_unique<bench::GlassToGlassSink>(
        stage.camera.get(), stage.env->wake()));
    if (videos[i]->remote()->AddRenderer("ann", *camera, sinks.back().get(),
                                         640, 480) < 0) {
      state.SkipWithError("no renderer for the camera");
      return;
    }
  }
  bench::NetRenderBoxes boxes;
  if (!boxes.Start(videos[0], *camera, render_boxes, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }

  // Every attendee speaks its tone and hears the room.
  bench::VoicePacer pacer([&](int64_t k) {
    for (size_t i = 0; i < everyone.size(); ++i) {
      const std::vector<int16_t> tone = jrtc::test::MakeTone(
          kAttendeeHz[i], -20, bench::kVoiceRate, 1, bench::kVoiceFrame,
          static_cast<size_t>(k) * bench::kVoiceFrame);
      everyone[i]->library->jrtc_engine()->PushMicrophone(
          tone.data(), bench::kVoiceFrame, bench::kVoiceRate, 1);
      everyone[i]->library->PullPlayout();
    }
  });
  pacer.Start();
  // Until the pictures and voices flow.
  if (!stage.env->RunUntil([&] {
        return sinks.back()->frames() >= kWarmUpPictures &&
               voices.back()->module->GetCounters().units_decoded > 10 &&
               boxes.frames() >= render_boxes * kWarmUpPictures;
      })) {
    state.SkipWithError("the media did not flow");
    return;
  }
  sinks.back()->latencies().Clear();

  const base::TimeTicks wall_start = base::TimeTicks::Now();
  const base::TimeDelta process_start = bench::ProcessCpuTime();
  const base::TimeDelta server_start = room.ServerCpuTime();
  const int64_t decoded_start = voices[1]->module->GetCounters().units_decoded;
  const int64_t boxed_start = boxes.frames();
  for (auto _ : state) {
    const base::TimeTicks end = base::TimeTicks::Now() + kCpuWindow;
    stage.env->RunUntil([&] { return base::TimeTicks::Now() >= end; },
                        kCpuWindow + base::TimeDelta::FromSeconds(1));
  }
  const double wall = (base::TimeTicks::Now() - wall_start).InSecondsF();
  const double process = (bench::ProcessCpuTime() - process_start).InSecondsF();
  const double server = (room.ServerCpuTime() - server_start).InSecondsF();
  pacer.Stop();
  state.counters["cpu_per_client_pct"] =
      100 * (process - server) / static_cast<double>(accounts.size()) / wall;
  state.counters["server_cpu_pct"] = 100 * server / wall;
  // What flowed meanwhile, at one receiver.
  state.counters["pictures_per_s"] =
      static_cast<double>(sinks.back()->latencies().size()) / wall;
  state.counters["voice_units_per_s"] =
      static_cast<double>(voices[1]->module->GetCounters().units_decoded -
                          decoded_start) /
      wall;
  if (render_boxes > 0) {
    state.counters["box_frames_per_s"] =
        static_cast<double>(boxes.frames() - boxed_start) / wall;
  }
  sinks.back()->latencies().Report(state, "video_");
  boxes.Stop();
  for (size_t i = 1; i < videos.size(); ++i)
    videos[i]->remote()->RemoveRenderer("ann", *camera, sinks[i - 1].get());
  videos[0]->local()->CloseLocalVideo(*camera);
  room.Close();
}

void BM_ThreeClientsCpu(benchmark::State& state) {
  bench::VideoStage stage;
  RunThreeClientsCpu(state, stage, 0);
}

// The goal: the three boxes add at most 10 % to the first run's
// cpu_per_client_pct.
void BM_ThreeClientsCpuNetRender(benchmark::State& state) {
  bench::VideoStage stage(1920, 1080);
  RunThreeClientsCpu(state, stage, static_cast<int>(state.range(0)));
}

void BM_ScreenShareGlassToGlass(benchmark::State& state) {
  QuietLogs();
  const bool video = state.range(0) == 1;
  constexpr int kWidth = 1280;
  constexpr int kHeight = 720;
  constexpr base::TimeDelta kCaptureInterval =
      base::TimeDelta::FromMilliseconds(100);
  // The loop and the media library of the video pipeline.
  bench::VideoStage stage(kWidth, kHeight);
  if (!stage.media.ok()) {
    state.SkipWithError("the media engine did not start");
    return;
  }
  // The desktops and the window outlive the room's modules.
  bench::NumberedDesktop desktop(kWidth, kHeight);
  bench::NumberedDesktop viewer_desktop(kWidth, kHeight);
  bench::ShareLatencyWindow window(&desktop, stage.env->wake());
  bench::ConferenceRoom room;
  std::string error;
  if (!room.Start({"ann", "bob"}, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  conf::ScreenShareModuleImpl* ann =
      bench::JoinScreenShare(&room, "ann", desktop.device());
  conf::ScreenShareModuleImpl* bob =
      bench::JoinScreenShare(&room, "bob", viewer_desktop.device());
  const auto sharer = room.server()->StartScreenShare("ann");
  if (!ann || !bob || !sharer) {
    state.SkipWithError("the screen-share modules did not start");
    return;
  }
  ann->SetVideoMode(video ? 1 : 0);
  bob->AddViewer("ann", &window);
  conf::QConfScreenSharer record;
  *record.Mutable() = *sharer;
  ann->OnScreenSharerAdded(record);
  bob->OnScreenSharerAdded(record);
  if (!stage.env->RunUntil([&] {
        return ann->IsLocalShareRegistered() && bob->IsViewedShareActive("ann");
      })) {
    state.SkipWithError("the share was not registered and watched");
    return;
  }
  // The captures, at their rate, on this thread between the rounds.
  bool capturing = true;
  std::function<void()> capture;
  capture = [&] {
    if (!capturing)
      return;
    desktop.Capture(video);
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce([](std::function<void()>* next) { (*next)(); },
                       &capture),
        kCaptureInterval);
  };
  capture();
  if (!stage.env->RunUntil(
          [&] {
            return window.latencies().size() >=
                   static_cast<size_t>(kWarmUpPictures);
          },
          base::TimeDelta::FromSeconds(30))) {
    state.SkipWithError("no shared picture reached the viewer");
  } else {
    GatherPictures(state, &stage, &window.latencies());
    window.latencies().Report(state);
    state.counters["unreadable"] = window.unreadable();
  }
  capturing = false;
  // The last posted capture finds capturing off.
  stage.env->RunUntil([] { return false; },
                      kCaptureInterval + kCaptureInterval);
  bob->RemoveViewer("ann", &window);
  room.Close();
}

}  // namespace

// Packet time in ms: the shortest the module takes and its default.
BENCHMARK(BM_VoiceMouthToEar)
    ->Arg(30)
    ->Arg(conf::kDefaultVoicePacketTimeMs)
    ->ArgName("packet_time_ms")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The renderer's width: the full picture and the quarter layer.
BENCHMARK(BM_VideoGlassToGlass)
    ->Arg(640)
    ->Arg(320)
    ->ArgName("width")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The camera's width: 640x480 and 1280x720.
BENCHMARK(BM_VideoGlassToGlassRendered)
    ->Arg(640)
    ->Arg(1280)
    ->ArgName("width")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ThreeClientsCpu)->Unit(benchmark::kMillisecond)->UseRealTime();
// The number of net-render boxes the 1080p camera goes to.
BENCHMARK(BM_ThreeClientsCpuNetRender)
    ->Arg(0)
    ->Arg(3)
    ->ArgName("boxes")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// 0: JPEG tiles, 1: video.
BENCHMARK(BM_ScreenShareGlassToGlass)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("video")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
