#include "meeting/conference/ui/brivantel_wrapper/conf_ptz_keys.h"

#include <charconv>
#include <system_error>

namespace conf {

std::string PtzControlKey(uint32_t device) {
  return std::to_string(device);
}

std::optional<int32_t> PtzPresetNumber(const std::string& token) {
  int32_t number = 0;
  const char* const end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, number);
  if (token.empty() || error != std::errc() || stop != end)
    return std::nullopt;
  return number;
}

}  // namespace conf
