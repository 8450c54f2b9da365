#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_end_count_down.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "gtest/gtest.h"

namespace conf {
namespace {

constexpr int64_t kNow = 13'410'000'000'000'000;
constexpr uint64_t kSecond = 1'000'000;

uint64_t In(uint64_t seconds) {
  return static_cast<uint64_t>(kNow) + seconds * kSecond;
}

TEST(ConfEndCountDownTest, WarnsOnlyWithinTheLead) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  constexpr uint64_t kInt32 = std::numeric_limits<int32_t>::max();
  const char* const kFive = R"({"ExpiredNotifyTime":5})";
  struct Case {
    const char* name;
    const char* setting;
    uint64_t end;
    int64_t now;
    std::optional<int32_t> seconds;
  } kCases[] = {
      {"299 s ahead", kFive, In(299), kNow, 299},
      {"fractions dropped", kFive, In(299) + kSecond / 2, kNow, 299},
      {"exactly the lead", kFive, In(300), kNow, 300},
      {"beyond the lead", kFive, In(301), kNow, std::nullopt},
      {"already ended", kFive, In(0) - kSecond, kNow, 0},
      {"end time 0", kFive, 0, kNow, 0},
      {"not an object", "[5]", In(10), kNow, std::nullopt},
      {"not JSON", "ExpiredNotifyTime=5", In(10), kNow, std::nullopt},
      {"no lead", R"({"other":5})", In(10), kNow, std::nullopt},
      {"lead 0", R"({"ExpiredNotifyTime":0})", In(10), kNow, std::nullopt},
      {"negative lead", R"({"ExpiredNotifyTime":-5})", In(0), kNow,
       std::nullopt},
      {"lead as text", R"({"ExpiredNotifyTime":"5"})", In(10), kNow,
       std::nullopt},
      {"lead beyond int", R"({"ExpiredNotifyTime":1e30})", In(10), kNow,
       std::nullopt},
      {"last 32-bit second", R"({"ExpiredNotifyTime":2147483647})", In(kInt32),
       kNow, std::numeric_limits<int32_t>::max()},
      {"beyond 32-bit seconds", R"({"ExpiredNotifyTime":2147483647})",
       In(kInt32 + 1), kNow, std::nullopt},
      {"the farthest end", R"({"ExpiredNotifyTime":2147483647})", kMax, kNow,
       std::nullopt},
      {"a clock before its epoch", kFive, 10 * kSecond,
       std::numeric_limits<int64_t>::min(), 10},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EndCountDownSeconds(c.setting, c.end, c.now), c.seconds);
  }
}

}  // namespace
}  // namespace conf
