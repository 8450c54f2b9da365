#include "meeting/conference/ui/brivantel_wrapper/conf_file_names.h"

#include <cstdio>

#include "base/file_util.h"

namespace conf {

namespace {

constexpr int kMaxNumberedNames = 100;

}  // namespace

std::string LocalDateText(base::Time time) {
  base::Time::Exploded e;
  time.LocalExplode(&e);
  char text[16];
  snprintf(text, sizeof(text), "%04d-%02d-%02d", e.year, e.month,
           e.day_of_month);
  return text;
}

std::string LocalDateTimeText(base::Time time) {
  base::Time::Exploded e;
  time.LocalExplode(&e);
  char text[32];
  snprintf(text, sizeof(text), "%04d-%02d-%02d %02d%02d%02d", e.year, e.month,
           e.day_of_month, e.hour, e.minute, e.second);
  return text;
}

base::FilePath NumberedFreePath(const base::FilePath& path) {
  const std::string extension = path.FinalExtension();
  const std::string stem = path.RemoveFinalExtension().value();
  for (int n = 1; n <= kMaxNumberedNames; ++n) {
    const base::FilePath candidate(stem + " (" + std::to_string(n) + ")" +
                                   extension);
    if (!base::PathExists(candidate))
      return candidate;
  }
  return base::FilePath();
}

base::FilePath FirstFreePath(const base::FilePath& path) {
  return base::PathExists(path) ? NumberedFreePath(path) : path;
}

}  // namespace conf
