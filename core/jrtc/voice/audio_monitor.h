// Audio levels, reported periodically: the microphone's and every
// channel's, measured on the frames the channels send and play. Reports
// come on the monitor's own thread.

#ifndef CORE_JRTC_VOICE_AUDIO_MONITOR_H_
#define CORE_JRTC_VOICE_AUDIO_MONITOR_H_

#include <cstdint>

namespace jrtc {

struct ChannelAudioLevel {
  int32_t channel;
  // Peak of the last interval, 0 to 32767 (full scale).
  uint32_t level;
};

struct AudioLevelReport {
  // The microphone's peak over the interval, 0 to 32767.
  uint32_t local_level;
  // The same on a 0 to 9 scale.
  int32_t local_level_scaled;
  uint8_t reserved[8];
  const ChannelAudioLevel* levels;  // valid during the call
  int32_t num_levels;
};

class AudioMonitor {
 public:
  class Observer {
   public:
    virtual void OnAudioLevels(const AudioLevelReport& report) = 0;

   protected:
    virtual ~Observer() = default;
  };

  // 0: reports every |interval_ms| (10 to 10000) to |observer| until
  // Stop(); -1 when already started or for a bad interval.
  virtual int Start(int interval_ms, Observer* observer) = 0;
  // 1: returns once no report is being made or will be; -1 when stopped.
  virtual int Stop() = 0;

 protected:
  virtual ~AudioMonitor() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_AUDIO_MONITOR_H_
