/*
 * Orders dotted version strings by turning each into a list of 64-bit numbers and comparing the
 * lists from the left.
 */
#include "meeting/redovarovazod/common/data/database/upgrade_version.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace cp_db_data {
namespace {

std::vector<int64_t> Fields(const std::string& text) {
  std::vector<int64_t> fields;
  size_t at = 0;
  for (;;) {
    int64_t value = 0;
    size_t i = at;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      const int digit = text[i] - '0';
      // Tested before multiplying because signed overflow is undefined; once saturated, the value
      // stays at the maximum for further digits.
      if (value > (std::numeric_limits<int64_t>::max() - digit) / 10)
        value = std::numeric_limits<int64_t>::max();
      else
        value = value * 10 + digit;
    }
    fields.push_back(value);
    // Searches from the field's start, so text after the digits is skipped: "1x.2" gives 1 and 2.
    const size_t dot = text.find('.', at);
    if (dot == std::string::npos)
      break;
    at = dot + 1;
  }
  while (!fields.empty() && fields.back() == 0)
    fields.pop_back();
  return fields;
}

}  // namespace

int CompareBuildVersions(const std::string& a, const std::string& b) {
  const std::vector<int64_t> x = Fields(a);
  const std::vector<int64_t> y = Fields(b);
  const size_t n = x.size() > y.size() ? x.size() : y.size();
  for (size_t i = 0; i < n; ++i) {
    const int64_t u = i < x.size() ? x[i] : 0;
    const int64_t v = i < y.size() ? y[i] : 0;
    if (u != v)
      return u < v ? -1 : 1;
  }
  return 0;
}

}  // namespace cp_db_data
