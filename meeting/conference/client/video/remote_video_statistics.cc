// RemoteVideoManager: the one-second statistics of the remote videos and
// their part of the monitoring report.
#include "base/time.h"
#include "meeting/conference/client/video/remote_video_manager.h"

namespace conf {

void RemoteVideoManager::OnStatisticsTick(const VideoTextOptions& options,
                                          const base::Time& now) {
  base::AutoLock lock(lock_);
  for (auto& video : videos_) {
    if (video->shower_id() == kNoStream || !video->subscribed())
      continue;
    VideoPeriodCounters& counters = video->counters();
    if (options.show_debug_info) {
      vv::VideoSize size;
      if (video->receive_stream())
        size = video->receive_stream()->GetVideoSize();
      video->set_statistics_text(FormatReceiveStatistics(
          size.width, size.height, counters.frames, counters.bytes, now));
    } else {
      const int kind = static_cast<int>((video->device_id() >> 16) & 0xF);
      if (kind == 0 || kind == 9) {
        std::optional<std::string> clock = FormatClockText(
            options.text_type,
            context_->DeviceShowText(video->account(), video->device_id()),
            now);
        if (clock)
          video->set_statistics_text(std::move(*clock));
      }
    }
    counters.Roll();
  }
}

std::string RemoteVideoManager::GetStatisticsText(const std::string& account,
                                                  uint32_t device_id) {
  base::AutoLock lock(lock_);
  RemoteVideo* video = FindLocked(account, device_id);
  return video ? video->statistics_text() : std::string();
}

void RemoteVideoManager::FillRemoteMonitor(QConfRemoteMonitor* report) {
  if (!report)
    return;
  base::AutoLock lock(lock_);
  for (auto& video : videos_) {
    if (video->shower_id() == kNoStream)
      continue;
    ConfRemoteMonitor* record = report->Mutable();
    ConfRemoteMonitor::RemoteVideoStatus* status = record->add_remote_videos();
    // The attendee's name once the room gave it, else the account.
    const std::string& shower =
        video->second_text().empty() ? video->account() : video->second_text();
    status->set_account(MonitorVideoName(shower, video->device_id()));
    status->set_receive_channel(static_cast<uint32_t>(video->channel_index()));
    status->set_receiving(video->subscribed());
    const double rate =
        FillLastPeriod(video->counters(), status->mutable_receive());
    record->set_total_receive_rate(record->total_receive_rate() + rate);
  }
}

}  // namespace conf
