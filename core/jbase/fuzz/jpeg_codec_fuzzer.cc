// Feeds arbitrary bytes to the JPEG decoder (every pixel layout) and to the
// JPEG size reader; a decoded image is exactly its announced size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/jbase/jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  base::JpegCodec::GetImageSize(data, size);
  if (size == 0)
    return 0;
  // The input's length picks the layout (including invalid ones), so the
  // decoder gets the whole input: the seeds are real JPEGs.
  const int format = static_cast<int>(size % 4);
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  if (base::JpegCodec::Decode(data, size, format, &pixels, &width, &height)) {
    if (pixels.size() != static_cast<size_t>(width) * 4 * height)
      __builtin_trap();
  }
  return 0;
}
