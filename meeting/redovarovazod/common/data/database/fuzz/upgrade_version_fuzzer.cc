// The build-version comparison of upgrade records on versions a server
// chose: it is an order (reflexive, antisymmetric, and consistent with a
// third version), and never fails.
#include <cstddef>
#include <cstdint>
#include <string>

#include "meeting/redovarovazod/common/data/database/upgrade_version.h"

namespace {

int Sign(int v) {
  return (v > 0) - (v < 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Three versions, separated by newlines.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t first = text.find('\n');
  const size_t second =
      first == std::string::npos ? first : text.find('\n', first + 1);
  const std::string a = text.substr(0, first);
  const std::string b = first == std::string::npos
                            ? std::string()
                            : text.substr(first + 1, second - first - 1);
  const std::string c =
      second == std::string::npos ? std::string() : text.substr(second + 1);
  const int ab = Sign(cp_db_data::CompareBuildVersions(a, b));
  const int ba = Sign(cp_db_data::CompareBuildVersions(b, a));
  const int bc = Sign(cp_db_data::CompareBuildVersions(b, c));
  const int ac = Sign(cp_db_data::CompareBuildVersions(a, c));
  if (cp_db_data::CompareBuildVersions(a, a) != 0 || ab != -ba)
    __builtin_trap();
  // a <= b <= c means a <= c.
  if (ab <= 0 && bc <= 0 && ac > 0)
    __builtin_trap();
  return 0;
}
