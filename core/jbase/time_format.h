// Time texts for logs, file names and displays. Each takes the kit's
// wall-clock time and breaks it down in local time or UTC. Any thread.
#ifndef CORE_JBASE_TIME_FORMAT_H_
#define CORE_JBASE_TIME_FORMAT_H_

#include <string>

namespace base {

class Time;

// "2024-03-05 07:08:09"
std::string FormatLocalTime(const Time& time);
// "2024-03-05 07:08:09.042"
std::string FormatLocalTimeMillis(const Time& time);
// "07:08:09"
std::string FormatLocalTimeOfDay(const Time& time);
// "2024-03-05 07:08:09 UTC"
std::string FormatUTCTime(const Time& time);
// "2024-03-05 07:08:09.042 UTC"
std::string FormatUTCTimeMillis(const Time& time);
// "07:08:09 UTC"
std::string FormatUTCTimeOfDay(const Time& time);

}  // namespace base

#endif  // CORE_JBASE_TIME_FORMAT_H_
