// The level monitor: every interval, on its own thread "VoiceMonitor", it
// takes the peaks the channels and the microphone noted and reports them.
// Start and Stop from any thread; Stop returns once no report runs.

#ifndef CORE_JRTC_VOICE_VOICE_LEVEL_MONITOR_H_
#define CORE_JRTC_VOICE_VOICE_LEVEL_MONITOR_H_

#include <cstdint>

#include "base/lock.h"
#include "base/thread.h"
#include "core/jrtc/voice/audio_level_meter.h"
#include "core/jrtc/voice/audio_monitor.h"

namespace jrtc {

// 0 to 9 for a peak of 0 to 32767, as level bars show it.
int32_t ScaledLevel(uint32_t peak);

class VoiceLevelMonitor : public AudioMonitor {
 public:
  explicit VoiceLevelMonitor(AudioLevelMeter* meter);
  ~VoiceLevelMonitor() override;

  int Start(int interval_ms, Observer* observer) override;
  int Stop() override;

 private:
  void Report(uint64_t generation);

  AudioLevelMeter* const meter_;
  base::Thread thread_;
  base::Lock lock_;  // held while reporting
  Observer* observer_ = nullptr;
  int interval_ms_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_VOICE_LEVEL_MONITOR_H_
