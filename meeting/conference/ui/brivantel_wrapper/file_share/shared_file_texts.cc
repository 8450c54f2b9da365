/*
 * Turns a shared file's path and times into display text, keeping no state between calls.
 */
#include "meeting/conference/ui/brivantel_wrapper/file_share/shared_file_texts.h"

#include <cstdio>

namespace conf {

QString LastNameComponent(const std::string& path) {
  const size_t last = path.find_last_of("/\\");
  std::string name = last == std::string::npos ? path : path.substr(last + 1);
  // A path ending in a separator, such as "docs/a/", leaves nothing after it.
  if (name.empty())
    name = path;
  return QString::fromUtf8(name.data(), static_cast<int>(name.size()));
}

QString LocalTimeText(base::Time time) {
  base::Time::Exploded e;
  time.LocalExplode(&e);
  // A four-digit year gives 19 characters plus the terminator; snprintf cuts longer text to fit.
  char text[48];
  snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", e.year, e.month,
           e.day_of_month, e.hour, e.minute, e.second);
  return QString::fromLatin1(text);
}

QString ShareTimeText(uint64_t share_time) {
  return LocalTimeText(
      base::Time::FromInternalValue(static_cast<int64_t>(share_time)));
}

}  // namespace conf
