#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_result_time_text.h"

#include <time.h>

#include <QObject>

namespace conf {
namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDeltaSeconds = 11644473600;

}  // namespace

QString ResultTimeText(int64_t time) {
  int fields[6] = {0, 0, 0, 0, 0, 0};
  if (time >= kEpochDeltaSeconds * 1000000) {
    const time_t t = static_cast<time_t>(time / 1000000 - kEpochDeltaSeconds);
    struct tm local = {};
    if (localtime_r(&t, &local)) {
      fields[0] = local.tm_year + 1900;
      fields[1] = local.tm_mon + 1;
      fields[2] = local.tm_mday;
      fields[3] = local.tm_hour;
      fields[4] = local.tm_min;
      fields[5] = local.tm_sec;
    }
  }
  const auto two = [](int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
  };
  return QObject::tr("%1-%2-%3 %4:%5:%6")
      .arg(QStringLiteral("%1").arg(fields[0], 4, 10, QLatin1Char('0')),
           two(fields[1]), two(fields[2]), two(fields[3]), two(fields[4]),
           two(fields[5]));
}

}  // namespace conf
