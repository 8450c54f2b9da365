// Test tones and their measurement: sine waves at a level in dBFS (a
// full-scale sine is 0 dBFS) and estimates of a signal's level and
// frequency.

#ifndef CORE_JRTC_VOICE_CODECS_TESTS_SUPPORT_TONE_H_
#define CORE_JRTC_VOICE_CODECS_TESTS_SUPPORT_TONE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jrtc {
namespace test {

// |frames| frames of a sine at |hz| and |dbfs|, the same on every channel,
// starting at frame |first_frame| of an endless tone.
std::vector<int16_t> MakeTone(double hz,
                              double dbfs,
                              int sample_rate_hz,
                              size_t channels,
                              size_t frames,
                              size_t first_frame = 0);

// The level of channel |channel| of interleaved |pcm| in dBFS; -200 for
// digital silence.
double LevelDbfs(const std::vector<int16_t>& pcm,
                 size_t channels,
                 size_t channel = 0);

// The frequency of a tone from the zero crossings of one channel.
double ToneFrequency(const std::vector<int16_t>& pcm,
                     size_t channels,
                     int sample_rate_hz,
                     size_t channel = 0);

// The median of ToneFrequency() over windows of |window| frames: robust
// against the odd stretch of concealment or a skipped piece.
double MedianToneFrequency(const std::vector<int16_t>& pcm,
                           size_t channels,
                           int sample_rate_hz,
                           size_t window);

// The median of LevelDbfs() over windows of |window| frames.
double MedianLevelDbfs(const std::vector<int16_t>& pcm,
                       size_t channels,
                       size_t window);

// The longest run of frames whose absolute value stays below |threshold|.
size_t LongestQuietRun(const std::vector<int16_t>& pcm,
                       size_t channels,
                       int threshold);

}  // namespace test
}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_CODECS_TESTS_SUPPORT_TONE_H_
