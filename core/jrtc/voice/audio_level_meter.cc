/*
 * Keeps a running maximum for the microphone and for each added channel under one lock. The Take
 * methods read a peak and set it back to zero while holding that lock, so a peak noted meanwhile
 * counts in the next interval and is not lost.
 */
#include "core/jrtc/voice/audio_level_meter.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace jrtc {

uint32_t PeakLevel(const int16_t* samples, size_t count) {
  int peak = 0;
  for (size_t i = 0; i < count; ++i)
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  // The samples are widened to int before abs, so -32768 becomes 32768, which is capped here to
  // 32767.
  return static_cast<uint32_t>(std::min(peak, 32767));
}

AudioLevelMeter::AudioLevelMeter() = default;
AudioLevelMeter::~AudioLevelMeter() = default;

void AudioLevelMeter::AddChannel(int channel) {
  base::AutoLock lock(lock_);
  channels_[channel] = 0;
}

void AudioLevelMeter::RemoveChannel(int channel) {
  base::AutoLock lock(lock_);
  channels_.erase(channel);
}

void AudioLevelMeter::NoteChannel(int channel, uint32_t peak) {
  base::AutoLock lock(lock_);
  // A peak noted after RemoveChannel is dropped and does not bring the channel back.
  auto it = channels_.find(channel);
  if (it != channels_.end())
    it->second = std::max(it->second, peak);
}

void AudioLevelMeter::NoteMicrophone(uint32_t peak) {
  base::AutoLock lock(lock_);
  microphone_ = std::max(microphone_, peak);
}

uint32_t AudioLevelMeter::TakeMicrophone() {
  base::AutoLock lock(lock_);
  return std::exchange(microphone_, 0u);
}

std::vector<ChannelAudioLevel> AudioLevelMeter::TakeChannels() {
  base::AutoLock lock(lock_);
  std::vector<ChannelAudioLevel> levels;
  // The binding is a reference, so the exchange resets the value in the map itself.
  for (auto& [channel, peak] : channels_)
    levels.push_back(ChannelAudioLevel{channel, std::exchange(peak, 0u)});
  return levels;
}

}  // namespace jrtc
