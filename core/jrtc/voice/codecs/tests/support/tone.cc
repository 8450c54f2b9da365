/*
 * Makes sine waves and measures them again, so that codec tests can compare level and pitch
 * instead of exact samples. The measurements walk interleaved PCM in steps of the channel count.
 * The median forms cut the signal into whole windows and run the plain estimate on each, so a few
 * damaged windows do not shift the result.
 */
#include "core/jrtc/voice/codecs/tests/support/tone.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace jrtc {
namespace test {

std::vector<int16_t> MakeTone(double hz,
                              double dbfs,
                              int sample_rate_hz,
                              size_t channels,
                              size_t frames,
                              size_t first_frame) {
  // The level sets the peak, not the RMS: -20 dBFS gives 32767 * 0.1, a peak of about 3277.
  const double amplitude = 32767.0 * std::pow(10.0, dbfs / 20.0);
  std::vector<int16_t> pcm(frames * channels);
  for (size_t i = 0; i < frames; ++i) {
    // Time comes from the absolute frame number, so a call that starts where the last one ended
    // continues the wave without a phase jump.
    const double t = static_cast<double>(first_frame + i) / sample_rate_hz;
    const auto v = static_cast<int16_t>(
        std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * t)));
    for (size_t c = 0; c < channels; ++c)
      pcm[i * channels + c] = v;
  }
  return pcm;
}

double LevelDbfs(const std::vector<int16_t>& pcm,
                 size_t channels,
                 size_t channel) {
  double energy = 0;
  size_t count = 0;
  for (size_t i = channel; i < pcm.size(); i += channels, ++count)
    energy += static_cast<double>(pcm[i]) * pcm[i];
  // The logarithm of zero is not finite, so silence and a channel without samples get a fixed
  // floor.
  if (count == 0 || energy == 0)
    return -200;
  const double rms = std::sqrt(energy / static_cast<double>(count));
  // The factor sqrt(2) turns the RMS of a sine into its peak, so a full-scale sine reads 0 and a
  // full-scale square wave about +3.
  return 20 * std::log10(rms * std::numbers::sqrt2 / 32767.0);
}

double ToneFrequency(const std::vector<int16_t>& pcm,
                     size_t channels,
                     int sample_rate_hz,
                     size_t channel) {
  // Rising zero crossings, placed between samples by linear interpolation.
  double first = -1, last = -1;
  size_t crossings = 0;
  // Starts at the channel's second frame because each step also looks one frame back.
  for (size_t i = channel + channels; i < pcm.size(); i += channels) {
    const int a = pcm[i - channels], b = pcm[i];
    if (a < 0 && b >= 0) {
      // With -100 at frame 7 and 300 at frame 8, the crossing lies at 7 + 100 / 400 = 7.25. The
      // divisor is positive because a < 0 <= b.
      const double at = static_cast<double>(i / channels - 1) +
                        static_cast<double>(-a) / static_cast<double>(b - a);
      if (first < 0)
        first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2)
    return 0;
  // N crossings enclose N - 1 periods: 11 crossings spread over 80 frames at 8000 Hz give 10 *
  // 8000 / 80 = 1000 Hz.
  return static_cast<double>(crossings - 1) * sample_rate_hz / (last - first);
}

namespace {

// The median of |measure| over consecutive windows of |window| frames.
template <typename Measure>
double MedianOverWindows(const std::vector<int16_t>& pcm,
                         size_t channels,
                         size_t window,
                         Measure measure) {
  std::vector<double> estimates;
  const size_t step = window * channels;
  // The test of |step| prevents an endless loop for a zero window, and a last window that is not
  // full is left out.
  for (size_t start = 0; step > 0 && start + step <= pcm.size();
       start += step) {
    const std::vector<int16_t> part(
        pcm.begin() + static_cast<std::ptrdiff_t>(start),
        pcm.begin() + static_cast<std::ptrdiff_t>(start + step));
    estimates.push_back(measure(part));
  }
  if (estimates.empty())
    return 0;
  // Puts the middle element in its place without sorting the rest. For an even count this is the
  // upper of the two middle values: of four estimates, the third smallest.
  std::nth_element(
      estimates.begin(),
      estimates.begin() + static_cast<std::ptrdiff_t>(estimates.size() / 2),
      estimates.end());
  return estimates[estimates.size() / 2];
}

}  // namespace

double MedianToneFrequency(const std::vector<int16_t>& pcm,
                           size_t channels,
                           int sample_rate_hz,
                           size_t window) {
  return MedianOverWindows(
      pcm, channels, window, [&](const std::vector<int16_t>& part) {
        return ToneFrequency(part, channels, sample_rate_hz);
      });
}

double MedianLevelDbfs(const std::vector<int16_t>& pcm,
                       size_t channels,
                       size_t window) {
  return MedianOverWindows(pcm, channels, window,
                           [&](const std::vector<int16_t>& part) {
                             return LevelDbfs(part, channels);
                           });
}

size_t LongestQuietRun(const std::vector<int16_t>& pcm,
                       size_t channels,
                       int threshold) {
  size_t longest = 0, run = 0;
  for (size_t i = 0; i + channels <= pcm.size(); i += channels) {
    bool quiet = true;
    // One loud channel is enough to end the run.
    for (size_t c = 0; c < channels; ++c)
      quiet = quiet && std::abs(pcm[i + c]) < threshold;
    run = quiet ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

}  // namespace test
}  // namespace jrtc
