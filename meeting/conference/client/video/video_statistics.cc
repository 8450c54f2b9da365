/*
 * Byte counts are summed per period and turned into preview texts and report values. Counting goes
 * into the current fields, Roll moves them to the previous ones, and FillLastPeriod reads those,
 * so a report sees a finished period and not a partial one. The text functions keep no state and
 * take the time from the caller.
 */
#include "meeting/conference/client/video/video_statistics.h"

#include <cstdio>
#include <limits>

#include "base/time.h"
#include "core/jbase/time_format.h"

namespace conf {

namespace {

// U+2191 and U+2193 in UTF-8.
constexpr char kUpArrow[] = "\xE2\x86\x91";
constexpr char kDownArrow[] = "\xE2\x86\x93";

std::string FormatRateLine(int32_t width,
                           int32_t height,
                           const char* arrow,
                           int32_t frames,
                           double kilobits,
                           const base::Time& now) {
  char text[160];
  // 65536 bytes print as R:512.0, and 5 frames as F:05. Rates shorter than five characters are
  // padded with spaces, so 12.5 becomes " 12.5". Text beyond the buffer is cut and still
  // terminated.
  std::snprintf(text, sizeof(text), "%d*%d%sF:%02d R:%5.1f T:%s", width, height,
                arrow, frames, kilobits,
                base::FormatLocalTimeOfDay(now).c_str());
  return text;
}

}  // namespace

void VideoPeriodCounters::AddBytes(int64_t count) {
  // A period never holds 2 GiB; saturate rather than wrap if it did.
  const int64_t total = int64_t{bytes} + count;
  // With 2147483000 bytes counted, adding 1000 stops at 2147483647.
  bytes = total > std::numeric_limits<int32_t>::max()
              ? std::numeric_limits<int32_t>::max()
              : static_cast<int32_t>(total);
}

// Meant for once per period: a second call straight after the first would replace the previous
// period with zeros.
void VideoPeriodCounters::Roll() {
  last_frames = frames;
  last_bytes = bytes;
  frames = 0;
  bytes = 0;
}

std::string FormatSendStatistics(int32_t width,
                                 int32_t height,
                                 int32_t frames,
                                 int32_t bytes,
                                 const base::Time& now) {
  return FormatRateLine(width, height, kUpArrow, frames,
                        VideoPeriodCounters::Kilobits(bytes), now);
}

std::string FormatIdleStatistics(int32_t width,
                                 int32_t height,
                                 int32_t frame_rate,
                                 const base::Time& now) {
  char text[128];
  std::snprintf(text, sizeof(text), "%d*%d F:%02d T:%s", width, height,
                frame_rate, base::FormatLocalTimeOfDay(now).c_str());
  return text;
}

// Converting to float before multiplying avoids integer overflow: 300000000 bytes times 8 would
// not fit in int32.
std::string FormatReceiveStatistics(int32_t width,
                                    int32_t height,
                                    int32_t frames,
                                    int32_t bytes,
                                    const base::Time& now) {
  // Single precision, as the receive side has always printed it.
  const float kilobits = static_cast<float>(bytes) * 8 / 1024;
  return FormatRateLine(width, height, kDownArrow, frames, kilobits, now);
}

std::string MonitorVideoName(const std::string& name, uint32_t device_id) {
  char text[512];
  // Bits 16 to 19 are the kind and the low 16 the number, so 0x00020003 gives "name-2-3". Higher
  // bits are ignored, and ids differing only there share a name.
  std::snprintf(text, sizeof(text), "%s-%d-%d", name.c_str(),
                static_cast<int>((device_id >> 16) & 0xF),
                static_cast<int>(device_id & 0xFFFF));
  return text;
}

// Gives zeros until the first Roll.
double FillLastPeriod(const VideoPeriodCounters& counters,
                      ConfRemoteMonitor::FpsAndRate* out) {
  const double rate = VideoPeriodCounters::Kilobits(counters.last_bytes);
  out->set_fps(static_cast<uint32_t>(counters.last_frames));
  out->set_rate(rate);
  return rate;
}

std::optional<std::string> FormatClockText(int32_t text_type,
                                           const std::string& show_text,
                                           const base::Time& now) {
  if (text_type == 2)
    return base::FormatLocalTime(now);
  // An empty show text still leaves the separating space in front of the time.
  if (text_type == 3)
    return show_text + " " + base::FormatLocalTime(now);
  // No value, unlike an empty string, tells the caller that this type has no clock text; the
  // default type -1 ends here.
  return std::nullopt;
}

}  // namespace conf
