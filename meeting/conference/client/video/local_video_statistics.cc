// LocalVideoManager: the one-second statistics of the local videos and
// their part of the monitoring report.
#include "base/time.h"
#include "meeting/conference/client/video/local_video_manager.h"

namespace conf {

// Runs under the manager's lock for the whole pass, as do the two readers below, so they see
// either the previous texts and counters or the new ones. Each video's text is built before its
// counters roll, because the send text shows the period that is just ending.
void LocalVideoManager::BuildStatisticsText(const VideoTextOptions& options,
                                            const base::Time& now) {
  base::AutoLock lock(lock_);
  for (auto& video : videos_) {
    // Keeps its default value when the video has no capturer; the texts below are still built from
    // it.
    vv::VideoSize input;
    if (video->capturer())
      input = video->capturer()->GetInputSize();
    VideoPeriodCounters& counters = video->counters();
    if (options.show_debug_info) {
      // Both are needed for the send text with frames and bytes. A video that is sent but not
      // registered gets the idle text, which shows the input size and the capture rate instead.
      if (video->sent() && video->registered()) {
        video->set_statistics_text(FormatSendStatistics(
            input.width, input.height, counters.frames, counters.bytes, now));
      } else {
        video->set_statistics_text(FormatIdleStatistics(
            input.width, input.height,
            static_cast<int32_t>(video->param().capture_frame_rate), now));
      }
    } else {
      const int kind = video->device().identity.GetKind();
      // Videos of other kinds keep the text they had, also one left from when debug information
      // was on.
      if (kind == 0 || kind == 9) {
        std::optional<std::string> clock =
            FormatClockText(options.text_type,
                            context_->DeviceShowText(context_->OwnAccount(),
                                                     video->device_id()),
                            now);
        // Without a clock text the previous text stays; it is not cleared.
        if (clock)
          video->set_statistics_text(std::move(*clock));
      }
    }
    // A video that is not sent counts nothing, so its period ends at zero
    // and the report never shows a rate from before it stopped.
    counters.Roll();
  }
}

// Returns a string of its own, so the caller can use it after the lock is released. An unknown
// device gives an empty string.
std::string LocalVideoManager::GetStatisticsText(uint32_t device_id) {
  base::AutoLock lock(lock_);
  LocalVideo* video = FindLocked(device_id);
  return video ? video->statistics_text() : std::string();
}

void LocalVideoManager::FillLocalVideoStatus(QConfRemoteMonitor* report) {
  if (!report)
    return;
  base::AutoLock lock(lock_);
  for (auto& video : videos_) {
    ConfRemoteMonitor* record = report->Mutable();
    ConfRemoteMonitor::LocalVideoStatus* status = record->add_local_videos();
    status->set_dev_name(
        MonitorVideoName(video->device().name.name, video->device_id()));
    // Follows sent() alone, while the sending field below also needs registration: a video sent
    // but not yet registered reports previewed as true and sending as false.
    status->set_previewed(video->sent());
    int32_t width = video->param().encode_width;
    int32_t height = video->param().encode_height;
    // The codec of layer 0 holds the size really configured, so it takes precedence over the
    // wanted size in the parameters, which serves when that layer does not exist.
    if (VideoSendLayer* layer = video->layer(0)) {
      width = layer->codec().width;
      height = layer->codec().height;
    }
    status->set_encode_width(static_cast<uint32_t>(width));
    status->set_encode_height(static_cast<uint32_t>(height));
    status->set_encode_quality(
        static_cast<uint32_t>(video->param().bitrate_percent));
    status->set_encode_fps(
        static_cast<uint32_t>(video->param().encode_frame_rate));
    status->set_sending(video->sent() && video->registered());
    status->set_send_channel(static_cast<uint32_t>(video->channel()));
    // Fills the send part of the status and returns its rate, which is then added to the total the
    // record already carries, not set in its place.
    const double rate =
        FillLastPeriod(video->counters(), status->mutable_send());
    record->set_total_send_rate(record->total_send_rate() + rate);
  }
}

}  // namespace conf
