// Feeds arbitrary bytes to the PNG decoder (every pixel layout) and to the
// PNG size reader.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/jbase/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  base::PngCodec::GetImageSize(data, size);
  if (size == 0)
    return 0;
  // The first byte picks the layout, including invalid ones.
  const int format = data[0] % 4;
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
  if (base::PngCodec::Decode(data + 1, size - 1, format, &pixels, &width,
                             &height)) {
    if (pixels.size() != static_cast<size_t>(width) * 4 * height)
      __builtin_trap();
  }
  return 0;
}
