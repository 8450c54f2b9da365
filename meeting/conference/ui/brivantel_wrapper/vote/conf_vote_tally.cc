/*
 * Turns a ballot's time stamp into local text of fixed width, with zeros standing for a time that
 * cannot be shown.
 */
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_tally.h"

#include <time.h>

#include <limits>

namespace conf {
namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDeltaSeconds = 11644473600;

}  // namespace

QString VoteTimeText(uint64_t vote_time) {
  int fields[6] = {0, 0, 0, 0, 0, 0};
  // A value such as 1 << 63 turns negative here and leaves the zeros.
  const int64_t micros = static_cast<int64_t>(vote_time);
  if (micros >= 0) {
    // 13352688000000000 gives 1708214400, which is 2024-02-18 00:00:00 UTC; fractions of a second
    // are cut.
    const int64_t seconds = micros / 1000000 - kEpochDeltaSeconds;
    struct tm local = {};
    const time_t t = static_cast<time_t>(seconds);
    if (localtime_r(&t, &local)) {
      fields[0] = local.tm_year + 1900;
      fields[1] = local.tm_mon + 1;
      fields[2] = local.tm_mday;
      fields[3] = local.tm_hour;
      fields[4] = local.tm_min;
      fields[5] = local.tm_sec;
    }
  }
  return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", fields[0],
                           fields[1], fields[2], fields[3], fields[4],
                           fields[5]);
}

}  // namespace conf
