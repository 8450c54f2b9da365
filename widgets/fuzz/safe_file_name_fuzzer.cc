// Any bytes become one file-name component that stays in its folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "widgets/safe_file_name.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name = conf::MakeSafeFileName(
      std::string(reinterpret_cast<const char*>(data), size));
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string::npos ||
      name.find('\0') != std::string::npos ||
      name.size() > conf::kMaxSafeFileNameBytes)
    abort();
  return 0;
}
