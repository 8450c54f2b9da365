// One-way latency of the voice path on the sound server: a noise burst
// played into the microphone's sink is captured by the engine, encoded,
// sent as packets (20 ms, no loss) to a receive channel and played to the
// speakers' sink; both sinks' monitors are recorded and the burst is found
// in each by cross-correlation. Needs the private server of
// scripts/pulse-test-server.sh (PULSE_SERVER); goal: no more than the
// packet time plus 60 ms. Reported as the counter "latency_ms".

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "base/lock.h"
#include "base/message_loop.h"
#include "base/waitable_event.h"
#include "benchmark/benchmark.h"
#include "core/jrtc/voice/voice_engine.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_thread_impl.h"

namespace {

constexpr int kLatencyRate = 48000;
constexpr int kBurstFrames = 4800;  // 100 ms

std::vector<float> LatencyBurst() {
  std::mt19937 random(9);
  std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
  std::vector<float> burst(kBurstFrames);
  for (float& v : burst)
    v = noise(random);
  return burst;
}

// Plays silence, then the burst once, then silence.
class BurstPlayer : public media::AudioOutputStream::AudioSourceCallback {
 public:
  explicit BurstPlayer(std::vector<float> burst) : burst_(std::move(burst)) {}
  int OnMoreData(base::TimeDelta,
                 base::TimeTicks,
                 int,
                 media::AudioBus* dest) override {
    for (int f = 0; f < dest->frames(); ++f, ++position_) {
      const int64_t at = position_ - kLatencyRate;  // after 1 s
      const float v = at >= 0 && at < kBurstFrames ? burst_[at] : 0.0f;
      for (int c = 0; c < dest->channels(); ++c)
        dest->channel(c)[f] = v;
    }
    return dest->frames();
  }
  void OnError() override {}

 private:
  const std::vector<float> burst_;
  int64_t position_ = 0;
};

// Records channel 0 with the capture time of its first sample.
class TimedRecorder : public media::AudioInputStream::AudioInputCallback {
 public:
  void OnData(const media::AudioBus* source,
              base::TimeTicks capture_time,
              double) override {
    base::AutoLock lock(lock_);
    if (samples_.empty())
      first_ = capture_time;
    samples_.insert(samples_.end(), source->channel(0),
                    source->channel(0) + source->frames());
    if (samples_.size() >= 3u * kLatencyRate)
      done_.Signal();
  }
  void OnError() override {}

  // When the burst starts in this recording, on the monotonic clock.
  base::TimeTicks BurstTime(const std::vector<float>& burst) {
    base::AutoLock lock(lock_);
    double best = 0;
    size_t best_at = 0;
    for (size_t at = 0; at + burst.size() <= samples_.size(); at += 4) {
      double sum = 0;
      for (size_t i = 0; i < burst.size(); i += 2)
        sum += samples_[at + i] * burst[i];
      if (sum > best) {
        best = sum;
        best_at = at;
      }
    }
    return first_ + base::TimeDelta::FromMicroseconds(
                        static_cast<int64_t>(best_at) * 1000000 / kLatencyRate);
  }
  base::WaitableEvent done_;

 private:
  base::Lock lock_;
  base::TimeTicks first_;
  std::vector<float> samples_;
};

class LoopTransport : public jrtc::VoiceTransport {
 public:
  LoopTransport(jrtc::VoiceEngine* engine, int channel)
      : engine_(engine), channel_(channel) {}
  int SendRtp(int,
              const uint8_t* packet,
              size_t size,
              const jrtc::VoicePacketOptions&) override {
    engine_->DeliverPacket(channel_, packet, size);
    return 0;
  }

 private:
  jrtc::VoiceEngine* const engine_;
  const int channel_;
};

void BM_VoiceOneWayLatency(benchmark::State& state) {
  const char* server = std::getenv("PULSE_SERVER");
  if (!server || !*server) {
    state.SkipWithError(
        "PULSE_SERVER is not set (scripts/pulse-test-server.sh)");
    return;
  }
  base::MessageLoop loop;
  auto manager = media::AudioManager::Create(
      std::make_unique<media::AudioThreadImpl>(), nullptr);
  if (!manager) {
    state.SkipWithError("no sound server");
    return;
  }
  const media::AudioParameters params(
      media::AudioParameters::AUDIO_PCM_LOW_LATENCY, media::CHANNEL_LAYOUT_MONO,
      kLatencyRate, kLatencyRate / 100);
  const std::vector<float> burst = LatencyBurst();
  double total_ms = 0;
  int runs = 0;
  for (auto _ : state) {
    jrtc::VoiceEngine::Options options;
    options.audio_manager = manager.get();
    auto engine = jrtc::VoiceEngine::Create(options);
    engine->GetCodecInterface()->SetSendCodec("opus", 20);
    int receive = 0, send = 0;
    engine->CreateReceiveChannel(&receive);
    LoopTransport transport(engine.get(), receive);
    engine->CreateSendChannel(&send, &transport);
    engine->SetSendInput(send, true, nullptr);
    engine->SetAudioDeviceActive(true);

    auto in_rec = manager->MakeAudioInputStream(params, "brv_mic.monitor");
    auto out_rec = manager->MakeAudioInputStream(params, "brv_null.monitor");
    TimedRecorder heard_in, heard_out;
    in_rec->Open();
    out_rec->Open();
    in_rec->Start(&heard_in);
    out_rec->Start(&heard_out);
    auto player = manager->MakeAudioOutputStream(params, "brv_mic");
    BurstPlayer burst_player(burst);
    player->Open();
    player->Start(&burst_player);
    heard_in.done_.TimedWait(base::TimeDelta::FromSeconds(30));
    heard_out.done_.TimedWait(base::TimeDelta::FromSeconds(30));
    player->Stop();
    in_rec->Stop();
    out_rec->Stop();
    player->Close();
    in_rec->Close();
    out_rec->Close();
    engine->SetAudioDeviceActive(false);
    total_ms += static_cast<double>(
                    (heard_out.BurstTime(burst) - heard_in.BurstTime(burst))
                        .InMicroseconds()) /
                1000.0;
    ++runs;
  }
  state.counters["latency_ms"] = runs ? total_ms / runs : 0;
}
BENCHMARK(BM_VoiceOneWayLatency)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
