// Comfort noise (RFC 3389): the sender describes the background level of a
// silent stretch; the receiver fills it with noise of that level. The
// spectral (reflection) coefficients are read and kept but the noise made
// here is white; the level is what listeners notice.

#ifndef CORE_JRTC_VOICE_CODECS_COMFORT_NOISE_H_
#define CORE_JRTC_VOICE_CODECS_COMFORT_NOISE_H_

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace jrtc {

// Levels are in -dBov, 0 (overload) to 127 (digital silence).
inline constexpr uint8_t kComfortNoiseSilentLevel = 127;
inline constexpr size_t kComfortNoiseMaxCoefficients = 15;

struct ComfortNoiseParameters {
  uint8_t level = kComfortNoiseSilentLevel;
  std::vector<uint8_t> reflection_coefficients;
};

// The -dBov level of |samples| 16-bit samples (any interleaving).
uint8_t ComfortNoiseLevel(const int16_t* samples, size_t count);

// The payload for |parameters|: the level byte, then the coefficients.
std::vector<uint8_t> WriteComfortNoisePayload(
    const ComfortNoiseParameters& parameters);

// False for an empty payload, a level byte above 127 or more coefficients
// than the format allows.
bool ParseComfortNoisePayload(const uint8_t* payload,
                              size_t size,
                              ComfortNoiseParameters* parameters);

// Makes noise at the level of the last payload it was given. One per
// receive channel, one thread.
class ComfortNoiseGenerator {
 public:
  ComfortNoiseGenerator();

  void Update(const ComfortNoiseParameters& parameters);
  // Replaces |pcm| with |samples_per_channel| x |channels| samples.
  void Generate(size_t samples_per_channel,
                size_t channels,
                std::vector<int16_t>* pcm);

 private:
  ComfortNoiseParameters parameters_;
  std::minstd_rand random_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_CODECS_COMFORT_NOISE_H_
