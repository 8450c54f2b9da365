// The peak levels of the channels between two reports of the monitor.
// Channels note the peak of each frame from their audio threads; the
// monitor takes and resets them. Thread-safe.

#ifndef CORE_JRTC_VOICE_AUDIO_LEVEL_METER_H_
#define CORE_JRTC_VOICE_AUDIO_LEVEL_METER_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "base/lock.h"
#include "core/jrtc/voice/audio_monitor.h"

namespace jrtc {

// The largest absolute sample of |count| samples, 0 to 32767.
uint32_t PeakLevel(const int16_t* samples, size_t count);

class AudioLevelMeter {
 public:
  AudioLevelMeter();
  ~AudioLevelMeter();

  void AddChannel(int channel);
  void RemoveChannel(int channel);
  void NoteChannel(int channel, uint32_t peak);
  void NoteMicrophone(uint32_t peak);

  // The peaks since the last call, in channel order; resets them.
  uint32_t TakeMicrophone();
  std::vector<ChannelAudioLevel> TakeChannels();

 private:
  base::Lock lock_;
  uint32_t microphone_ = 0;
  std::map<int, uint32_t> channels_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_AUDIO_LEVEL_METER_H_
