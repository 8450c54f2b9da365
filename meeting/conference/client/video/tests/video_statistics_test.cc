// The statistics lines and clock texts shown over previews, and the
// one-second counters behind them and the monitoring report.
#include "meeting/conference/client/video/video_statistics.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/time.h"
#include "core/jbase/time_format.h"

namespace conf {
namespace {

base::Time TestTime() {
  return base::Time::UnixEpoch() + base::TimeDelta::FromSeconds(1700000000);
}

TEST(VideoStatisticsTextTest, LinesCarrySizeFramesRateAndTimeOfDay) {
  const base::Time now = TestTime();
  const std::string clock = base::FormatLocalTimeOfDay(now);
  struct Case {
    std::string text;
    std::string expected;
  } kCases[] = {
      // 65536 bytes in a second are 512 kbit/s.
      {FormatReceiveStatistics(640, 360, 15, 65536, now),
       "640*360\xE2\x86\x93"
       "F:15 R:512.0 T:" +
           clock},
      {FormatSendStatistics(1280, 720, 30, 128000, now),
       "1280*720\xE2\x86\x91"
       "F:30 R:1000.0 T:" +
           clock},
      // Two digits at least, and the rate in a field of five.
      {FormatSendStatistics(640, 480, 5, 128, now),
       "640*480\xE2\x86\x91"
       "F:05 R:  1.0 T:" +
           clock},
      {FormatReceiveStatistics(0, 0, 0, 0, now),
       "0*0\xE2\x86\x93"
       "F:00 R:  0.0 T:" +
           clock},
      {FormatIdleStatistics(640, 480, 30, now), "640*480 F:30 T:" + clock},
      {FormatIdleStatistics(0, 0, 7, now), "0*0 F:07 T:" + clock},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.expected, c.text);
}

TEST(VideoStatisticsTextTest, ClockTextsOnlyForTypesTwoAndThree) {
  const base::Time now = TestTime();
  const std::string date = base::FormatLocalTime(now);
  ASSERT_EQ(19u, date.size());  // "YYYY-MM-DD hh:mm:ss"
  struct Case {
    int32_t type;
    const char* show_text;
    std::optional<std::string> expected;
  } kCases[] = {
      {2, "Camera", date},
      {2, "", date},
      {3, "Camera", "Camera " + date},
      {3, "", " " + date},
      {-1, "Camera", std::nullopt},
      {0, "Camera", std::nullopt},
      {1, "Camera", std::nullopt},
      {4, "Camera", std::nullopt},
      {5, "Camera", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(c.expected, FormatClockText(c.type, c.show_text, now));
  }
}

TEST(VideoStatisticsCountersTest, ThePeriodRollsAndSaturates) {
  VideoPeriodCounters counters;
  counters.AddFrame();
  counters.AddFrame();
  counters.AddBytes(1000);
  counters.AddBytes(24);
  EXPECT_EQ(2, counters.frames);
  EXPECT_EQ(1024, counters.bytes);
  counters.Roll();
  EXPECT_EQ(0, counters.frames);
  EXPECT_EQ(0, counters.bytes);
  EXPECT_EQ(2, counters.last_frames);
  EXPECT_EQ(1024, counters.last_bytes);
  EXPECT_DOUBLE_EQ(8.0, VideoPeriodCounters::Kilobits(counters.last_bytes));
  // An empty period clears the last one.
  counters.Roll();
  EXPECT_EQ(0, counters.last_frames);
  EXPECT_EQ(0, counters.last_bytes);
  // Bytes beyond what a period can hold stop at the largest count.
  counters.AddBytes(std::numeric_limits<int32_t>::max());
  counters.AddBytes(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(std::numeric_limits<int32_t>::max(), counters.bytes);
}

}  // namespace
}  // namespace conf
