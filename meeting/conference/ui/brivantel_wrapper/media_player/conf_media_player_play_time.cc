/*
 * Turns seconds into the text shown beside the slider and into an int the slider can hold.
 */
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_play_time.h"

#include <algorithm>
#include <limits>

namespace conf {

// For example 3725 gives 3725 / 3600 = 1 hour, 62 % 60 = 2 minutes and 5 seconds, so "01:02:05";
// 75 gives "01:15".
QString FormatPlayTime(int64_t seconds) {
  const int64_t total = std::max<int64_t>(seconds, 0);
  const int64_t hours = total / 3600;
  const int minutes = static_cast<int>(total / 60 % 60);
  const int secs = static_cast<int>(total % 60);
  const QChar zero(u'0');
  if (hours > 0) {
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, zero)
        .arg(minutes, 2, 10, zero)
        .arg(secs, 2, 10, zero);
  }
  return QStringLiteral("%1:%2")
      .arg(minutes, 2, 10, zero)
      .arg(secs, 2, 10, zero);
}

int ClampPlaySeconds(int64_t seconds) {
  // Clamping must come before the cast, which would otherwise cut off the high bits.
  return static_cast<int>(std::clamp<int64_t>(seconds,
                                              std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

}  // namespace conf
