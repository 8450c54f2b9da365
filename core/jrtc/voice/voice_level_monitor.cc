#include "core/jrtc/voice/voice_level_monitor.h"

#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"

namespace jrtc {

int32_t ScaledLevel(uint32_t peak) {
  // The steps of a level bar, evenly on the linear scale.
  static constexpr uint32_t kSteps[] = {1,     4096,  8192,  12288, 16384,
                                        20480, 24576, 28672, 32000};
  int32_t scaled = 0;
  for (uint32_t step : kSteps) {
    if (peak >= step)
      ++scaled;
  }
  return scaled;
}

VoiceLevelMonitor::VoiceLevelMonitor(AudioLevelMeter* meter)
    : meter_(meter), thread_("VoiceMonitor") {
  CHECK(thread_.Start());
}

VoiceLevelMonitor::~VoiceLevelMonitor() {
  Stop();
  thread_.Stop();
}

int VoiceLevelMonitor::Start(int interval_ms, Observer* observer) {
  if (!observer || interval_ms < 10 || interval_ms > 10000)
    return -1;
  uint64_t generation = 0;
  {
    base::AutoLock lock(lock_);
    if (observer_)
      return -1;
    observer_ = observer;
    interval_ms_ = interval_ms;
    generation = ++generation_;
  }
  // Levels noted before the start do not belong to the first interval.
  meter_->TakeMicrophone();
  meter_->TakeChannels();
  thread_.task_runner()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&VoiceLevelMonitor::Report, base::Unretained(this),
                     generation),
      base::TimeDelta::FromMilliseconds(interval_ms));
  return 0;
}

int VoiceLevelMonitor::Stop() {
  base::AutoLock lock(lock_);
  if (!observer_)
    return -1;
  observer_ = nullptr;
  ++generation_;
  return 0;
}

void VoiceLevelMonitor::Report(uint64_t generation) {
  // Unretained is safe: the destructor stops the thread, which runs or
  // drops every task first, and an old generation reports nothing.
  base::AutoLock lock(lock_);
  if (generation != generation_ || !observer_)
    return;
  const uint32_t local = meter_->TakeMicrophone();
  const std::vector<ChannelAudioLevel> levels = meter_->TakeChannels();
  AudioLevelReport report{};
  report.local_level = local;
  report.local_level_scaled = ScaledLevel(local);
  report.levels = levels.data();
  report.num_levels = static_cast<int32_t>(levels.size());
  observer_->OnAudioLevels(report);
  thread_.task_runner()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&VoiceLevelMonitor::Report, base::Unretained(this),
                     generation),
      base::TimeDelta::FromMilliseconds(interval_ms_));
}

}  // namespace jrtc
