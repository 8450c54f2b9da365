// Feeds the end-of-meeting check arbitrary setting texts and end times
// against a fixed present: the answer is a 32-bit count of seconds no
// later than the end, or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_end_count_down.h"

namespace {

// 2026-01-01 in microseconds since 1601.
constexpr int64_t kNow = 13'410'000'000'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(uint64_t))
    return 0;
  uint64_t end_time = 0;
  std::memcpy(&end_time, data, sizeof(end_time));
  const std::string setting(
      reinterpret_cast<const char*>(data) + sizeof(end_time),
      size - sizeof(end_time));
  for (uint64_t end :
       {end_time, static_cast<uint64_t>(kNow) + (end_time >> 24)}) {
    const std::optional<int32_t> seconds =
        conf::EndCountDownSeconds(setting, end, kNow);
    if (!seconds)
      continue;
    if (*seconds < 0)
      std::abort();
    const uint64_t remaining = end > static_cast<uint64_t>(kNow)
                                   ? end - static_cast<uint64_t>(kNow)
                                   : 0;
    if (static_cast<uint64_t>(*seconds) != remaining / 1000000)
      std::abort();
  }
  return 0;
}
