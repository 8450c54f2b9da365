/*
 * Measures the level of a block of samples, packs it with reflection coefficients into a payload,
 * parses such a payload, and generates noise at a given level. Levels are decibels below full
 * scale, so a larger number is quieter. Generate works from the parameters last given to Update.
 */
#include "core/jrtc/voice/codecs/comfort_noise.h"

#include <algorithm>
#include <cmath>

namespace jrtc {

uint8_t ComfortNoiseLevel(const int16_t* samples, size_t count) {
  if (count == 0)
    return kComfortNoiseSilentLevel;
  double energy = 0;
  for (size_t i = 0; i < count; ++i)
    energy += static_cast<double>(samples[i]) * samples[i];
  const double rms = std::sqrt(energy / static_cast<double>(count));
  // Keeps a zero RMS away from log10, which would give minus infinity.
  if (rms < 1e-9)
    return kComfortNoiseSilentLevel;
  // An RMS of 3276.8 is a tenth of full scale and gives level 20; an RMS of 32768 gives 0.
  const double dbov = -20.0 * std::log10(rms / 32768.0);
  return static_cast<uint8_t>(
      std::clamp(std::lround(dbov), 0l, long{kComfortNoiseSilentLevel}));
}

std::vector<uint8_t> WriteComfortNoisePayload(
    const ComfortNoiseParameters& parameters) {
  const size_t n = std::min(parameters.reflection_coefficients.size(),
                            kComfortNoiseMaxCoefficients);
  // The level, then the coefficients, written into a payload of its final
  // size.
  std::vector<uint8_t> payload(1 + n);
  // Capping the level and the number of coefficients keeps the result within what
  // ParseComfortNoisePayload accepts.
  payload[0] = std::min(parameters.level, kComfortNoiseSilentLevel);
  std::copy_n(parameters.reflection_coefficients.begin(), n,
              payload.begin() + 1);
  return payload;
}

bool ParseComfortNoisePayload(const uint8_t* payload,
                              size_t size,
                              ComfortNoiseParameters* parameters) {
  // At least the level byte must be there. The output is written only after both checks, so a
  // rejected payload leaves it unchanged.
  if (size == 0 || size > 1 + kComfortNoiseMaxCoefficients)
    return false;
  if (payload[0] > kComfortNoiseSilentLevel)
    return false;
  parameters->level = payload[0];
  parameters->reflection_coefficients.assign(payload + 1, payload + size);
  return true;
}

// The fixed seed makes every generator produce the same random sequence.
ComfortNoiseGenerator::ComfortNoiseGenerator() : random_(0x5eed) {}

void ComfortNoiseGenerator::Update(const ComfortNoiseParameters& parameters) {
  parameters_ = parameters;
}

void ComfortNoiseGenerator::Generate(size_t samples_per_channel,
                                     size_t channels,
                                     std::vector<int16_t>* pcm) {
  pcm->assign(samples_per_channel * channels, 0);
  if (parameters_.level >= kComfortNoiseSilentLevel)
    return;
  // Uniform noise has an RMS of amplitude / sqrt(3).
  const double rms = 32768.0 * std::pow(10.0, -parameters_.level / 20.0);
  // Level 20 gives 3276.8 * 1.732, about 5675. Level 0 would give about 56756, so the cap keeps
  // samples within int16_t, and levels 0 to 4 come out quieter than their number says.
  const double amplitude = std::min(rms * std::sqrt(3.0), 32767.0);
  std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
  for (int16_t& sample : *pcm)
    sample = static_cast<int16_t>(uniform(random_));
}

}  // namespace jrtc
