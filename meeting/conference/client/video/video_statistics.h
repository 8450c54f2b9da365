// The one-second statistics of local and remote videos: what each video
// counted in the period now ending and the one before, and the texts shown
// over its previews (the statistics line while debug information is shown,
// otherwise the clock texts of text types 2 and 3). The module's monitoring
// report reads the previous period.
//
// Plain values: the video managers keep them under their locks.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_STATISTICS_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_STATISTICS_H_

#include <cstdint>
#include <optional>
#include <string>

#include "meeting/conference/common/pb/conf_remote_monitor.pb.h"

namespace base {
class Time;
}

namespace conf {

// Frames and payload bytes of the current period and of the previous one.
struct VideoPeriodCounters {
  int32_t frames = 0;
  int32_t bytes = 0;
  int32_t last_frames = 0;
  int32_t last_bytes = 0;

  void AddFrame() { ++frames; }
  void AddBytes(int64_t count);
  // The period ends: its values become the previous period's.
  void Roll();
  // Kilobits of a period of one second.
  static double Kilobits(int32_t bytes) {
    return static_cast<double>(bytes) * 8 / 1024;
  }
};

// What the video module's settings make a preview show; read at each tick.
struct VideoTextOptions {
  bool show_debug_info = false;
  // Type 2 shows the local date and time, 3 the show text and them.
  int32_t text_type = -1;
};

// "640*480↑F:15 R:512.0 T:10:20:30": a sent local video.
std::string FormatSendStatistics(int32_t width,
                                 int32_t height,
                                 int32_t frames,
                                 int32_t bytes,
                                 const base::Time& now);
// "640*480 F:30 T:10:20:30": a local video that is not being sent.
std::string FormatIdleStatistics(int32_t width,
                                 int32_t height,
                                 int32_t frame_rate,
                                 const base::Time& now);
// "640*360↓F:15 R:512.0 T:10:20:30": a received video.
std::string FormatReceiveStatistics(int32_t width,
                                    int32_t height,
                                    int32_t frames,
                                    int32_t bytes,
                                    const base::Time& now);
// The monitoring report's name of a video: "%s-%d-%d" of `name` (the
// device's or its attendee's), the device kind and the device number.
std::string MonitorVideoName(const std::string& name, uint32_t device_id);
// The last period's frames and rate into `out`; answers the rate.
double FillLastPeriod(const VideoPeriodCounters& counters,
                      ConfRemoteMonitor::FpsAndRate* out);

// Text type 2: the local date and time; 3: `show_text` and them; no text
// for other types.
std::optional<std::string> FormatClockText(int32_t text_type,
                                           const std::string& show_text,
                                           const base::Time& now);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_STATISTICS_H_
