// Opus encode and decode of 20 ms stereo frames through the voice codecs,
// beside libopus called directly on the same frames (goal: within 1.1x).

#include <opus.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "benchmark/benchmark.h"
#include "core/jrtc/voice/codecs/opus_audio_codec.h"

namespace {

// Times four loops in two pairs, each pair working through the same one-second signal. The encode
// loops take the PCM frames directly; the decode loops take packets that BenchPayloads encodes
// beforehand, so both decoders get identical input. Synthesis, codec creation and that encoding
// happen before the timed loop and are not counted.
constexpr int kBenchFrame = 960;  // 20 ms at 48 kHz
constexpr int kBenchBitrate = 32000;

// One second of a voice-like mix of tones, as 50 frames.
std::vector<std::vector<int16_t>> BenchFrames() {
  std::vector<std::vector<int16_t>> frames(50);
  for (int p = 0; p < 50; ++p) {
    frames[p].resize(kBenchFrame * 2);
    for (int i = 0; i < kBenchFrame; ++i) {
      // Time runs on across frames, so the tones keep their phase at frame borders: p = 1, i = 0
      // gives 960 / 48000 = 0.02 s. All three frequencies are whole numbers of Hz, so going from
      // frame 49 back to frame 0 is seamless too.
      const double t = (p * kBenchFrame + i) / 48000.0;
      const double v = 6000 * std::sin(2 * std::numbers::pi * 220 * t) +
                       3000 * std::sin(2 * std::numbers::pi * 1330 * t) +
                       1500 * std::sin(2 * std::numbers::pi * 3100 * t);
      // The amplitudes add up to at most 10500, so the cast to int16_t cannot overflow.
      frames[p][2 * i] = frames[p][2 * i + 1] = static_cast<int16_t>(v);
    }
  }
  return frames;
}

void BM_OpusEncodeVoiceCodec(benchmark::State& state) {
  const auto frames = BenchFrames();
  auto encoder = jrtc::OpusAudioEncoder::Create(2, 20, kBenchBitrate);
  std::vector<uint8_t> payload;
  size_t i = 0;
  for (auto _ : state) {
    encoder->Encode(frames[i++ % frames.size()].data(), &payload);
    benchmark::DoNotOptimize(payload.data());
  }
}
BENCHMARK(BM_OpusEncodeVoiceCodec);

void BM_OpusEncodeLibopus(benchmark::State& state) {
  const auto frames = BenchFrames();
  int error = 0;
  OpusEncoder* encoder =
      opus_encoder_create(48000, 2, OPUS_APPLICATION_VOIP, &error);
  opus_encoder_ctl(encoder, OPUS_SET_BITRATE(kBenchBitrate));
  std::vector<uint8_t> payload(4000);
  size_t i = 0;
  for (auto _ : state) {
    // The frame size counts samples per channel: 960, though the buffer holds 1920 interleaved
    // values.
    const int bytes =
        opus_encode(encoder, frames[i++ % frames.size()].data(), kBenchFrame,
                    payload.data(), static_cast<opus_int32>(payload.size()));
    benchmark::DoNotOptimize(bytes);
  }
  opus_encoder_destroy(encoder);
}
BENCHMARK(BM_OpusEncodeLibopus);

std::vector<std::vector<uint8_t>> BenchPayloads() {
  const auto frames = BenchFrames();
  auto encoder = jrtc::OpusAudioEncoder::Create(2, 20, kBenchBitrate);
  std::vector<std::vector<uint8_t>> payloads;
  // One encoder takes the frames in order, because Opus carries state from one packet to the next.
  for (const auto& frame : frames) {
    std::vector<uint8_t> payload;
    encoder->Encode(frame.data(), &payload);
    payloads.push_back(payload);
  }
  return payloads;
}

void BM_OpusDecodeVoiceCodec(benchmark::State& state) {
  const auto payloads = BenchPayloads();
  auto decoder = jrtc::OpusAudioDecoder::Create(2);
  std::vector<int16_t> pcm;
  size_t i = 0;
  for (auto _ : state) {
    const auto& payload = payloads[i++ % payloads.size()];
    decoder->Decode(payload.data(), payload.size(), &pcm);
    benchmark::DoNotOptimize(pcm.data());
  }
}
BENCHMARK(BM_OpusDecodeVoiceCodec);

void BM_OpusDecodeLibopus(benchmark::State& state) {
  const auto payloads = BenchPayloads();
  int error = 0;
  OpusDecoder* decoder = opus_decoder_create(48000, 2, &error);
  // Room for 5760 samples per channel, 120 ms at 48 kHz, the longest an Opus packet can last.
  std::vector<int16_t> pcm(5760 * 2);
  size_t i = 0;
  for (auto _ : state) {
    const auto& payload = payloads[i++ % payloads.size()];
    const int samples = opus_decode(decoder, payload.data(),
                                    static_cast<opus_int32>(payload.size()),
                                    pcm.data(), 5760, 0);
    benchmark::DoNotOptimize(samples);
  }
  opus_decoder_destroy(decoder);
}
BENCHMARK(BM_OpusDecodeLibopus);

}  // namespace
