// Camera samples of every pixel format, of any claimed size and crop, with
// any length: the conversion must refuse what does not fit, never read past
// the sample or write past the destination.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/vv/video/pixel_formats.h"

namespace {

constexpr int kFuzzFormats[] = {
    vv::kPixelFormatUnknown, vv::kPixelFormatI420,  vv::kPixelFormatYV12,
    vv::kPixelFormatNV12,    vv::kPixelFormatNV21,  vv::kPixelFormatUYVY,
    vv::kPixelFormatYUY2,    vv::kPixelFormatARGB,  vv::kPixelFormatXRGB,
    vv::kPixelFormatRGB24,   vv::kPixelFormatRGB32, vv::kPixelFormatMJPEG,
};
constexpr int kFuzzRotations[] = {0, 90, 180, 270, 45};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 7)
    return 0;
  const int format = kFuzzFormats[data[0] % std::size(kFuzzFormats)];
  const int rotation = kFuzzRotations[data[1] % std::size(kFuzzRotations)];
  // Claimed sizes up to 64 pixels; a negative height means bottom-up.
  const int src_width = data[2] % 65;
  const int src_height = (data[3] % 129) - 64;
  const int crop_x = data[4] % 8;
  const int crop_y = data[5] % 8;
  const int crop_width = data[6] % 65;
  const int crop_height = crop_width ? (data[6] * 7) % 65 : 0;
  const uint8_t* sample = data + 7;
  const size_t sample_size = size - 7;

  // The destination holds the crop, turned or not.
  const int dst_width =
      (rotation == 90 || rotation == 270) ? crop_height : crop_width;
  const int dst_height =
      (rotation == 90 || rotation == 270) ? crop_width : crop_height;
  const int chroma_width = (dst_width + 1) / 2;
  const int chroma_height = (dst_height + 1) / 2;
  std::vector<uint8_t> y(static_cast<size_t>(dst_width) * dst_height + 1);
  std::vector<uint8_t> u(static_cast<size_t>(chroma_width) * chroma_height + 1);
  std::vector<uint8_t> v(u.size());
  vv::ConvertToI420(sample, sample_size, y.data(), dst_width, u.data(),
                    chroma_width, v.data(), chroma_width, crop_x, crop_y,
                    src_width, src_height, crop_width, crop_height, rotation,
                    format);
  return 0;
}
