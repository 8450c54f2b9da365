// Feeds arbitrary bytes to the gzip reader: it must fail cleanly or give
// data that compresses and inflates back to itself.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <string_view>

#include "compression/compression_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr size_t kLimit = 1 << 20;
  std::string out;
  if (!compression::GzipUncompress(input, &out, kLimit))
    return 0;
  if (out.size() > kLimit)
    abort();
  // A limit just below the real size must fail.
  std::string smaller;
  if (!out.empty() &&
      compression::GzipUncompress(input, &smaller, out.size() - 1)) {
    abort();
  }
  std::string again, back;
  if (!compression::GzipCompress(out, &again) ||
      !compression::GzipUncompress(again, &back, kLimit) || back != out) {
    abort();
  }
  return 0;
}
