// Voice mouth to ear on the whole path a room takes: voiced bursts played
// into a sink whose monitor is the speaker's microphone on the private
// PulseAudio server (scripts/pulse-test-server.sh, PULSE_SERVER), captured
// by the speaker's voice engine, sent by its conference voice module
// through the loopback conference servers, received by the listener's
// module and played by its engine into a sink of its own. Both sinks'
// monitors are recorded and each burst's onset is found in both; the
// difference is the latency a person would hear, the devices' buffers
// included. The listener speaks back, quietly and without a break, on a
// microphone of his own.
//
// Arguments: the packet time (ms), the processing (0 off, 1 as the module
// starts it), the share of voice units the server drops (percent) and the
// length of the run (seconds). Reported: "median_ms", "p95_ms",
// "samples", "lost" and, to show whether the delay grows, the medians of
// the first and the last minute of the run ("first_minute_median_ms",
// "last_minute_median_ms") and the least-squares slope ("growth_ms_per_min").
// The goal: no more than the packet time plus 60 ms without loss, and no
// growth however long the run.
//
// Where the delay goes, each a median over the bursts (ms): "capture_ms"
// from the onset on the microphone's sink to its encoded frame reaching
// the speaker's module (the capture device, processing and encoding),
// "aggregation_ms" from there to its unit leaving, "network_ms" from there
// to the unit reaching the listener's module (the servers and both
// channels), "after_arrival_ms" from there to the onset on the
// loudspeaker's sink, of which "jitter_buffer_ms" until the receive
// channel hands the onset to the playout mixer and "mixer_and_device_ms"
// the rest. What the engines tell, sampled every 10 ms:
// "capture_device_ms" (the microphone's buffer), "jitter_start_up_ms" (the
// jitter buffer's start-up delay), "jitter_depth_ms" (the audio it holds
// while it plays) and "playout_buffer_ms" (the loudspeaker's buffer).

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/lock.h"
#include "base/logging.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "base/timer.h"
#include "bench/support/burst_onsets.h"
#include "bench/support/conference_room.h"
#include "bench/support/latency_samples.h"
#include "bench/support/media_scope.h"
#include "bench/support/voice_attendees.h"
#include "benchmark/benchmark.h"
#include "core/jrtc/voice/voice_engine.h"
#include "core/vv/voice/audio_device_module.h"
#include "core/vv/voice/voice_engine.h"
#include "media/audio/audio_input_stream.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_output_stream.h"
#include "media/audio/audio_thread_impl.h"
#include "media/audio/tests/support/pulse_test_server.h"

namespace {

constexpr int kRoomRate = 48000;
// 100 ms of voice peaking at -10 dBFS about every 1.5 s, from 3 s on (the
// start-up is the devices' and the jitter buffer's). The period is no
// multiple of the 10 ms blocks that the devices, the processing and the
// codec work in: with 1500 ms every burst of a run would fall on the same
// place in its blocks, and a run's median would hold one chance place
// (its capture leg ranged from 11 to 31 ms between runs). 3 ms further on
// each time, the bursts of a run take every place in a block in turn.
constexpr int kBurstMs = 100;
constexpr int kBurstPeriodMs = 1503;
constexpr int kFirstBurstMs = 3000;
constexpr float kBurstPeak = 0.316f;
// Well above coded silence and comfort noise, well below the peak.
constexpr float kOnsetThreshold = 0.1f;
constexpr base::TimeDelta kOnsetQuiet = base::TimeDelta::FromMilliseconds(300);
constexpr base::TimeDelta kGiveUp = base::TimeDelta::FromMilliseconds(1000);

// The speaker's voice: bursts into the microphone's sink. Each burst is
// voiced like a vowel (a fundamental between 110 and 230 Hz with its
// harmonics up to 3.5 kHz, a different one each burst, gliding a little),
// so that noise suppression and gain control take it for speech, not for a
// steady noise to learn and remove.
class BurstTalker : public media::AudioOutputStream::AudioSourceCallback {
 public:
  // Fundamentals taken in turn.
  static constexpr int64_t kVowels = 7;

  // `continuous`: one long burst after another with no silence between, at
  // `peak`.
  explicit BurstTalker(bool continuous = false, float peak = kBurstPeak)
      : continuous_(continuous), peak_(peak) {
    for (int64_t number = 0; number < kVowels; ++number)
      vowels_.push_back(MakeBurst(number));
  }

  int OnMoreData(base::TimeDelta,
                 base::TimeTicks,
                 int,
                 media::AudioBus* dest) override {
    const int64_t period =
        continuous_ ? Length() : int64_t{kRoomRate} * kBurstPeriodMs / 1000;
    const int64_t first =
        continuous_ ? 0 : int64_t{kRoomRate} * kFirstBurstMs / 1000;
    for (int f = 0; f < dest->frames(); ++f, ++position_) {
      float v = 0;
      if (position_ >= first) {
        const int64_t burst = (position_ - first) / period;
        const auto at = static_cast<size_t>((position_ - first) % period);
        const std::vector<float>& vowel = vowels_[burst % kVowels];
        if (at < vowel.size())
          v = vowel[at];
      }
      for (int c = 0; c < dest->channels(); ++c)
        dest->channel(c)[f] = v;
    }
    return dest->frames();
  }
  void OnError() override {}

 private:
  int64_t Length() const {
    return int64_t{kRoomRate} * (continuous_ ? kBurstPeriodMs : kBurstMs) /
           1000;
  }

  // The burst of each fundamental, made before the sound starts: made in
  // the output stream's callback, it held up the process's other sound
  // streams (both engines' microphones) for tens of milliseconds a burst.
  std::vector<float> MakeBurst(int64_t number) const {
    const auto kLength = static_cast<size_t>(Length());
    constexpr size_t kEdge = kRoomRate / 200;  // 5 ms fades
    const double f0 = 110.0 + 20.0 * static_cast<double>(number);
    std::vector<float> burst(kLength, 0.0f);
    double phase = 0;
    float peak = 0;
    for (size_t i = 0; i < kLength; ++i) {
      // A glide of a tenth of the fundamental over the burst.
      const double f = f0 * (1.0 + 0.1 * static_cast<double>(i) / kLength);
      phase += 2 * M_PI * f / kRoomRate;
      double sum = 0;
      for (int k = 1; k * f0 < 3500; ++k)
        sum += std::sin(k * phase + k * k) / k;
      burst[i] = static_cast<float>(sum);
      peak = std::max(peak, std::fabs(burst[i]));
    }
    for (size_t i = 0; i < kLength; ++i) {
      const size_t edge = std::min(i, kLength - 1 - i);
      const float fade =
          edge < kEdge
              ? static_cast<float>(0.5 - 0.5 * std::cos(M_PI * edge / kEdge))
              : 1.0f;
      burst[i] *= peak_ / peak * fade;
    }
    return burst;
  }

  const bool continuous_;
  const float peak_;
  int64_t position_ = 0;
  std::vector<std::vector<float>> vowels_;  // by fundamental
};

// Records a sink's monitor and hands each onset to the matcher.
class OnsetRecorder : public media::AudioInputStream::AudioInputCallback {
 public:
  OnsetRecorder(bench::BurstMatcher* matcher, bool spoken)
      : matcher_(matcher),
        spoken_(spoken),
        detector_(kOnsetThreshold, kOnsetQuiet) {}
  void OnData(const media::AudioBus* source,
              base::TimeTicks capture_time,
              double) override {
    onsets_.clear();
    detector_.Add(source->channel(0), source->frames(), kRoomRate, capture_time,
                  &onsets_);
    for (base::TimeTicks at : onsets_) {
      if (spoken_)
        matcher_->AddSpoken(at);
      else
        matcher_->AddHeard(at);
    }
  }
  void OnError() override {}

 private:
  bench::BurstMatcher* const matcher_;
  const bool spoken_;
  bench::OnsetDetector detector_;
  std::vector<base::TimeTicks> onsets_;
};

// The private sinks of one run, made the server's defaults so that both
// engines take them: the speaker's microphone (a source that hears a sink)
// and the listener's loudspeaker; and the listener's own microphone.
struct RoomSound {
  media::test::PulseModuleLoader loader;
  std::string microphone_sink;
  std::string loudspeaker_sink;
  std::string listener_sink;

  bool PlugMicrophone(const std::string& sink) {
    return loader.Load("module-null-sink",
                       "sink_name=" + sink + " rate=48000 channels=1") >= 0 &&
           loader.Load(
               "module-remap-source",
               "source_name=" + sink + "_in master=" + sink + ".monitor") >= 0;
  }

  bool Plug() {
    const std::string id = std::to_string(getpid());
    microphone_sink = "brv_room_mic_" + id;
    loudspeaker_sink = "brv_room_ear_" + id;
    listener_sink = "brv_room_hum_" + id;
    return PlugMicrophone(microphone_sink) && PlugMicrophone(listener_sink) &&
           loader.Load("module-null-sink", "sink_name=" + loudspeaker_sink +
                                               " rate=48000 channels=2") >= 0 &&
           media::test::SetDefaultPulseSource(microphone_sink + "_in") &&
           media::test::SetDefaultPulseSink(loudspeaker_sink);
  }
};

double Median(std::vector<double> values) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Encoded frames this small are comfort-noise updates, not voice.
constexpr uint32_t kVoiceFrameMinBytes = 20;

// What the engines tell of their buffers, every 10 ms of the run.
struct EngineDelays {
  std::vector<double> capture, start_up, depth, playout;

  void Sample(jrtc::VoiceEngine* speaker, jrtc::VoiceEngine* listener) {
    const jrtc::VoiceEngine::Delays spoken = speaker->GetDelays();
    const jrtc::VoiceEngine::Delays heard = listener->GetDelays();
    if (spoken.capture_ms >= 0)
      capture.push_back(spoken.capture_ms);
    if (heard.playout_ms >= 0)
      playout.push_back(heard.playout_ms);
    for (const jrtc::VoiceEngine::Delays::Receive& receive : heard.receive) {
      start_up.push_back(receive.start_up_ms);
      // Between bursts the buffer is empty and tells nothing.
      if (receive.held_ms > 0)
        depth.push_back(receive.held_ms);
    }
  }
};

// The onsets in what the listener's receive channel hands to the playout
// mixer, timed as they are mixed: between the unit's arrival and this is
// the jitter buffer, after it the mixer and the loudspeaker's buffer.
class PlayedOnsets : public jrtc::AudioSinkInterface {
 public:
  PlayedOnsets() : detector_(kOnsetThreshold, kOnsetQuiet) {}

  void OnData(const int16_t* data,
              size_t frames,
              int sample_rate,
              size_t channels,
              uint32_t) override {
    if (!data || channels == 0 || sample_rate <= 0)
      return;
    mono_.resize(frames);
    for (size_t i = 0; i < frames; ++i)
      mono_[i] = static_cast<float>(data[i * channels]) / 32768.0f;
    std::vector<base::TimeTicks> found;
    detector_.Add(mono_.data(), static_cast<int>(frames), sample_rate,
                  base::TimeTicks::Now(), &found);
    base::AutoLock lock(lock_);
    onsets_.insert(onsets_.end(), found.begin(), found.end());
  }

  std::vector<base::TimeTicks> onsets() {
    base::AutoLock lock(lock_);
    return onsets_;
  }

 private:
  bench::OnsetDetector detector_;  // playout thread
  std::vector<float> mono_;        // playout thread
  base::Lock lock_;
  std::vector<base::TimeTicks> onsets_;
};

// The time of the first moment at or after `at` that `take` accepts.
std::optional<base::TimeTicks> FirstFrom(
    const std::vector<conf::VoiceModuleProbe::Moment>& moments,
    base::TimeTicks at,
    const std::function<bool(const conf::VoiceModuleProbe::Moment&)>& take,
    uint32_t* value = nullptr) {
  auto it = std::lower_bound(moments.begin(), moments.end(), at,
                             [](const conf::VoiceModuleProbe::Moment& m,
                                base::TimeTicks t) { return m.at < t; });
  for (; it != moments.end(); ++it) {
    if (take(*it)) {
      if (value)
        *value = it->value;
      return it->at;
    }
  }
  return std::nullopt;
}

// The legs of each matched burst, as "Where the delay goes" says.
void ReportBreakdown(const std::vector<bench::BurstMatcher::Burst>& bursts,
                     const conf::VoiceModuleProbe::Moments& speaker,
                     const conf::VoiceModuleProbe::Moments& listener,
                     const std::vector<base::TimeTicks>& played,
                     benchmark::State& state) {
  std::vector<double> capture, aggregation, network, after, jitter, playout;
  std::map<uint32_t, base::TimeTicks> arrived;
  for (const conf::VoiceModuleProbe::Moment& unit : listener.received)
    arrived.emplace(unit.value, unit.at);
  const auto ms = [](base::TimeDelta d) { return d.InMillisecondsF(); };
  for (const bench::BurstMatcher::Burst& burst : bursts) {
    if (!burst.latency)
      continue;
    const std::optional<base::TimeTicks> frame =
        FirstFrom(speaker.frames, burst.spoken,
                  [](const auto& m) { return m.value >= kVoiceFrameMinBytes; });
    if (!frame)
      continue;
    uint32_t sequence = 0;
    const std::optional<base::TimeTicks> sent = FirstFrom(
        speaker.sent, *frame, [](const auto&) { return true; }, &sequence);
    if (!sent)
      continue;
    auto came = arrived.find(sequence);
    if (came == arrived.end())
      continue;
    capture.push_back(ms(*frame - burst.spoken));
    aggregation.push_back(ms(*sent - *frame));
    network.push_back(ms(came->second - *sent));
    const base::TimeTicks heard = burst.spoken + *burst.latency;
    after.push_back(ms(heard - came->second));
    auto mixed = std::lower_bound(played.begin(), played.end(), came->second);
    if (mixed != played.end() && *mixed <= heard) {
      jitter.push_back(ms(*mixed - came->second));
      playout.push_back(ms(heard - *mixed));
    }
  }
  state.counters["capture_ms"] = Median(capture);
  state.counters["aggregation_ms"] = Median(aggregation);
  state.counters["network_ms"] = Median(network);
  state.counters["after_arrival_ms"] = Median(after);
  state.counters["jitter_buffer_ms"] = Median(jitter);
  state.counters["mixer_and_device_ms"] = Median(playout);
}

void BM_VoiceMouthToEarOnDevices(benchmark::State& state) {
  logging::SetMinLogLevel(logging::LOG_WARNING);
  if (!media::test::HavePulseTestServer()) {
    state.SkipWithError(media::test::kNoPulseServerMessage);
    return;
  }
  const auto packet_time = static_cast<int32_t>(state.range(0));
  const bool processing = state.range(1) != 0;
  const double drop_share = static_cast<double>(state.range(2)) / 100.0;
  const auto seconds = base::TimeDelta::FromSeconds(state.range(3));

  base::MessageLoop loop;
  bench::MediaScope media;
  if (!media.ok()) {
    state.SkipWithError("the media engine did not start");
    return;
  }
  auto manager = media::AudioManager::Create(
      std::make_unique<media::AudioThreadImpl>(), nullptr);
  RoomSound sound;
  if (!manager || !sound.Plug()) {
    state.SkipWithError("the sound server's devices could not be made");
    return;
  }
  std::string error;
  // The engines outlive the room's modules, which use them.
  std::unique_ptr<bench::VoiceAttendee> ann, bob;
  bench::ConferenceRoom room;
  if (!room.Start({"ann", "bob"}, &error) ||
      !bench::JoinVoiceOnDevices(&room, "ann", packet_time, manager.get(),
                                 processing, &ann, &error) ||
      // bob's quiet voice goes out as it is: gain control would raise it
      // to the bursts' level.
      !bench::JoinVoiceOnDevices(&room, "bob", packet_time, manager.get(),
                                 false, &bob, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // bob answers with a quiet voice of his own (well below the onset
  // threshold) on a microphone of his own: a room where the speaker hears
  // nothing back is not the case measured here.
  bool listener_microphone = false;
  vv::AudioDeviceModuleInterface* bob_devices =
      bob->module->voice_engine()->GetAudioDeviceModule();
  for (const vv::DeviceInfo& info : bob_devices->GetRecordingDevices()) {
    if (info.name.id == sound.listener_sink + "_in")
      listener_microphone = bob_devices->SetRecordingDevice(info) == 0;
  }
  if (!listener_microphone) {
    state.SkipWithError("bob's microphone could not be chosen");
    return;
  }
  if (!bench::WaitVoiceOnline({ann.get(), bob.get()}) ||
      !bench::GrantSpeech({ann.get(), bob.get()}, ann.get(), 101) ||
      !bench::GrantSpeech({ann.get(), bob.get()}, bob.get(), 102)) {
    state.SkipWithError("a voice did not come online");
    return;
  }
  if (!room.SetVoiceDropShare(drop_share)) {
    state.SkipWithError("the voice servers took no drop share");
    return;
  }
  for (bench::VoiceAttendee* attendee : {ann.get(), bob.get()}) {
    attendee->module->set_keep_units(false);
    attendee->module->set_record_moments(true);
  }
  PlayedOnsets played;
  jrtc::VoiceEngine* const listener_engine = bob->library->jrtc_engine();
  const std::vector<jrtc::VoiceEngine::Delays::Receive> receiving =
      listener_engine->GetDelays().receive;
  if (receiving.size() != 1 ||
      listener_engine->AddChannelSink(receiving[0].channel, &played) != 0) {
    state.SkipWithError("bob does not receive ann's voice on one channel");
    return;
  }
  EngineDelays delays;
  base::RepeatingTimer sampler;
  sampler.Start(FROM_HERE, base::TimeDelta::FromMilliseconds(10),
                base::BindRepeating(
                    &EngineDelays::Sample, base::Unretained(&delays),
                    ann->library->jrtc_engine(), bob->library->jrtc_engine()));

  const media::AudioParameters record_params(
      media::AudioParameters::AUDIO_PCM_LOW_LATENCY, media::CHANNEL_LAYOUT_MONO,
      kRoomRate, kRoomRate / 100);
  bench::BurstMatcher matcher(kGiveUp);
  OnsetRecorder spoken(&matcher, true), heard(&matcher, false);
  auto spoken_stream = manager->MakeAudioInputStream(
      record_params, sound.microphone_sink + ".monitor");
  auto heard_stream = manager->MakeAudioInputStream(
      record_params, sound.loudspeaker_sink + ".monitor");
  // Large buffers: the talker must not run dry on a loaded machine; its
  // timing is taken off the sink's monitor, not from its stream.
  auto talker_stream = manager->MakeAudioOutputStream(
      media::AudioParameters(media::AudioParameters::AUDIO_PCM_LOW_LATENCY,
                             media::CHANNEL_LAYOUT_MONO, kRoomRate,
                             kRoomRate / 50),
      sound.microphone_sink);
  auto listener_stream = manager->MakeAudioOutputStream(
      media::AudioParameters(media::AudioParameters::AUDIO_PCM_LOW_LATENCY,
                             media::CHANNEL_LAYOUT_MONO, kRoomRate,
                             kRoomRate / 50),
      sound.listener_sink);
  BurstTalker talker;
  BurstTalker answer(true, kOnsetThreshold / 3);
  if (!spoken_stream || !heard_stream || !talker_stream || !listener_stream ||
      !spoken_stream->Open() || !heard_stream->Open() ||
      !talker_stream->Open() || !listener_stream->Open()) {
    state.SkipWithError("the measuring streams did not open");
    return;
  }
  spoken_stream->Start(&spoken);
  heard_stream->Start(&heard);
  talker_stream->Start(&talker);
  listener_stream->Start(&answer);

  for (auto _ : state) {
    base::RunLoop run_loop;
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE, run_loop.QuitClosure(), seconds + kGiveUp);
    run_loop.Run();
  }
  sampler.Stop();
  listener_engine->RemoveChannelSink(receiving[0].channel, &played);
  listener_stream->Stop();
  talker_stream->Stop();
  spoken_stream->Stop();
  heard_stream->Stop();
  listener_stream->Close();
  talker_stream->Close();
  spoken_stream->Close();
  heard_stream->Close();

  const std::vector<bench::BurstMatcher::Burst> bursts = matcher.Match();
  bench::LatencySamples latencies;
  std::vector<double> first_minute, last_minute;
  int lost = 0;
  // Least squares of latency over the time it was spoken.
  double n = 0, sum_t = 0, sum_l = 0, sum_tt = 0, sum_tl = 0;
  const base::TimeTicks start =
      bursts.empty() ? base::TimeTicks() : bursts.front().spoken;
  const base::TimeTicks end =
      bursts.empty() ? base::TimeTicks() : bursts.back().spoken;
  for (const bench::BurstMatcher::Burst& burst : bursts) {
    if (!burst.latency) {
      ++lost;
      continue;
    }
    latencies.Add(*burst.latency);
    const double ms = burst.latency->InMillisecondsF();
    const double minutes = (burst.spoken - start).InSecondsF() / 60.0;
    if (burst.spoken - start < base::TimeDelta::FromMinutes(1))
      first_minute.push_back(ms);
    if (end - burst.spoken < base::TimeDelta::FromMinutes(1))
      last_minute.push_back(ms);
    n += 1;
    sum_t += minutes;
    sum_l += ms;
    sum_tt += minutes * minutes;
    sum_tl += minutes * ms;
  }
  latencies.Report(state);
  ReportBreakdown(bursts, ann->module->moments(), bob->module->moments(),
                  played.onsets(), state);
  state.counters["capture_device_ms"] = Median(delays.capture);
  state.counters["jitter_start_up_ms"] = Median(delays.start_up);
  state.counters["jitter_depth_ms"] = Median(delays.depth);
  state.counters["playout_buffer_ms"] = Median(delays.playout);
  state.counters["lost"] = lost;
  state.counters["first_minute_median_ms"] = Median(first_minute);
  state.counters["last_minute_median_ms"] = Median(last_minute);
  const double spread = n * sum_tt - sum_t * sum_t;
  state.counters["growth_ms_per_min"] =
      spread > 0 ? (n * sum_tl - sum_t * sum_l) / spread : 0;
  const bench::VoiceAttendee* listener = bob.get();
  state.counters["units_decoded"] =
      static_cast<double>(listener->module->GetCounters().units_decoded);
  room.Close();
}

}  // namespace

// Packet time, processing, drop percent, seconds. The default packet time
// with and without processing, the shortest packet time, 5% loss, and the
// ten-minute run that shows whether the delay grows.
BENCHMARK(BM_VoiceMouthToEarOnDevices)
    ->ArgNames({"packet_time_ms", "processing", "drop_pct", "seconds"})
    ->Args({120, 0, 0, 60})
    ->Args({120, 1, 0, 60})
    ->Args({30, 1, 0, 60})
    ->Args({120, 1, 5, 60})
    ->Args({120, 1, 0, 600})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
