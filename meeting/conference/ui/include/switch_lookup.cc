#include "meeting/conference/ui/include/switch_lookup.h"

#include "base/command_line.h"
#include "base/string_util.h"

namespace conf {

SwitchLookup::SwitchLookup(const base::CommandLine& command_line) {
  for (const auto& [name, value] : command_line.GetSwitches()) {
    std::string lower = base::ToLowerASCII(name);
    const bool exact = lower == name;
    auto it = switches_.find(lower);
    if (it != switches_.end() && it->second.exact && !exact)
      continue;
    switches_[std::move(lower)] = {value, exact};
  }
}

std::string SwitchLookup::Ascii(const std::string& name) const {
  auto it = switches_.find(name);
  if (it == switches_.end() || !base::IsStringASCII(it->second.value))
    return std::string();
  return it->second.value;
}

}  // namespace conf
