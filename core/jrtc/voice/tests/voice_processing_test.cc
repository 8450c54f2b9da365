#include "core/jrtc/voice/voice_processing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gtest/gtest.h"

namespace jrtc {
namespace {

constexpr int kRate = 48000;
constexpr size_t kFrame = kRate / 100;

// A voiced burst like a vowel (a 140 Hz fundamental with its harmonics up
// to 3.5 kHz) peaking at -10 dBFS, `ms` long, with 5 ms fades.
std::vector<int16_t> VoicedBurst(int ms) {
  const size_t length = static_cast<size_t>(kRate) * ms / 1000;
  const size_t edge = kRate / 200;
  std::vector<double> wave(length);
  double peak = 0;
  for (size_t i = 0; i < length; ++i) {
    const double phase = 2 * M_PI * 140.0 * static_cast<double>(i) / kRate;
    double sum = 0;
    for (int k = 1; k * 140 < 3500; ++k)
      sum += std::sin(k * phase + k * k) / k;
    wave[i] = sum;
    peak = std::max(peak, std::fabs(sum));
  }
  std::vector<int16_t> pcm(length);
  for (size_t i = 0; i < length; ++i) {
    const size_t from_edge = std::min(i, length - 1 - i);
    const double fade =
        from_edge < edge ? 0.5 - 0.5 * std::cos(M_PI * from_edge / edge) : 1.0;
    pcm[i] = static_cast<int16_t>(
        std::lround(wave[i] / peak * fade * 0.316 * 32767.0));
  }
  return pcm;
}

double PeakOf(const std::vector<int16_t>& pcm, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, pcm.size()); ++i)
    peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
  return peak / 32768.0;
}

}  // namespace

// With every step on, as a room starts them, a talk spurt after silence
// comes through at its level and within 20 ms: the suppressor must not
// hold back a spurt's start, which the listener would hear as delay.
TEST(VoiceProcessingTest, ASpurtAfterSilenceComesThroughAtOnce) {
  std::unique_ptr<VoiceProcessing> processing = VoiceProcessing::Create();
  ASSERT_TRUE(processing);
  ASSERT_EQ(0, processing->EnableEchoControl(true));
  ASSERT_EQ(0, processing->EnableNoiseSuppression(true));
  ASSERT_EQ(0, processing->EnableAutomaticGainControl(true));
  ASSERT_EQ(0, processing->EnableHighPassFilter(true));
  const std::vector<int16_t> burst = VoicedBurst(100);
  const double spoken = PeakOf(burst, 0, burst.size());
  constexpr int kSilentFrames = 140;  // 1.4 s
  std::vector<int16_t> frame(kFrame), silence(kFrame, 0), out;
  for (int spurt = 0; spurt < 3; ++spurt) {
    SCOPED_TRACE(spurt);
    out.clear();
    for (int f = 0; f < kSilentFrames + 10; ++f) {
      processing->AnalyzeRender(silence.data(), kFrame, kRate, 1);
      for (size_t i = 0; i < kFrame; ++i) {
        const size_t at = static_cast<size_t>(f - kSilentFrames) * kFrame + i;
        frame[i] = f >= kSilentFrames && at < burst.size() ? burst[at] : 0;
      }
      ASSERT_TRUE(
          processing->ProcessCapture(frame.data(), kFrame, kRate, 1, 20));
      if (f >= kSilentFrames)
        out.insert(out.end(), frame.begin(), frame.end());
    }
    const size_t ms = kRate / 1000;
    EXPECT_GE(PeakOf(out, 0, 20 * ms), spoken / 2) << "the first 20 ms";
    EXPECT_GE(PeakOf(out, 20 * ms, 100 * ms), spoken / 2) << "the rest";
  }
}

}  // namespace jrtc
