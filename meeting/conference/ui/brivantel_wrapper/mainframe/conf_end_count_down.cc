#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_end_count_down.h"

#include <limits>
#include <memory>

#include "base/json_reader.h"
#include "base/values.h"

namespace conf {

std::optional<int32_t> EndCountDownSeconds(const std::string& setting_json,
                                           uint64_t end_time_us,
                                           int64_t now_us) {
  const std::unique_ptr<base::Value> setting =
      base::JSONReader::Read(setting_json);
  if (!setting || !setting->is_dict())
    return std::nullopt;
  const base::Value* lead =
      setting->FindKeyOfType("ExpiredNotifyTime", base::Value::Type::INTEGER);
  if (!lead || lead->GetInt() <= 0)
    return std::nullopt;
  const int64_t lead_minutes = lead->GetInt();
  // A clock before its epoch is not this machine's; count from the epoch.
  const uint64_t now = now_us > 0 ? static_cast<uint64_t>(now_us) : 0;
  const uint64_t remaining_us = end_time_us > now ? end_time_us - now : 0;
  const uint64_t remaining_s = remaining_us / 1000000;
  if (remaining_s > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  // Whole minutes that cover the remainder, against the lead.
  if (static_cast<int64_t>((remaining_s + 59) / 60) > lead_minutes)
    return std::nullopt;
  return static_cast<int32_t>(remaining_s);
}

}  // namespace conf
