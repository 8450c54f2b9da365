#include "base/location.h"

namespace base {

std::string Location::ToString() const {
  if (!has_source_info())
    return "pc:unknown";
  return std::string(function_name_ ? function_name_ : "") + "@" + file_name_ +
         ":" + std::to_string(line_number_);
}

}  // namespace base
