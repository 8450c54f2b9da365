/*
 * Looks a negative result up through the common error functions and writes what they give into the
 * caller's JSON object.
 */
#include "tests/integration/error_fields.h"

#include "meeting/common/error_codes.h"

namespace integration {

void AddErrorFields(int32_t result, nlohmann::json* fields) {
  if (result >= 0)
    return;
  (*fields)["error_name"] = common::GetErrorName(result);
  if (const char* text = common::GetErrorSourceText(result))
    (*fields)["error_text"] = text;
}

}  // namespace integration
