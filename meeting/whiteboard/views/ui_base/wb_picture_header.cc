#include "meeting/whiteboard/views/ui_base/wb_picture_header.h"

#include <cstring>

namespace wb {
namespace uibase {
namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P',  'N',  'G',
                                     '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 |
         p[3];
}

uint16_t BigEndian16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

std::optional<gfx::Size> Named(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
    return std::nullopt;
  return gfx::Size(static_cast<int>(width), static_cast<int>(height));
}

std::optional<gfx::Size> PngSize(const uint8_t* data, size_t size) {
  // Signature, then the IHDR chunk: length, type, width, height.
  if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
    return std::nullopt;
  return Named(BigEndian32(data + 16), BigEndian32(data + 20));
}

std::optional<gfx::Size> JpegSize(const uint8_t* data, size_t size) {
  size_t at = 2;
  while (at + 4 <= size) {
    if (data[at] != 0xFF)
      return std::nullopt;
    const uint8_t marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) ||
        marker == 0x01) {
      at += 2;
      continue;
    }
    const size_t length = BigEndian16(data + at + 2);
    if (length < 2)
      return std::nullopt;
    // The frame headers; 0xC4, 0xC8 and 0xCC share the range but are not.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                       marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Length, precision, height, width.
      if (length < 7 || at + 9 > size)
        return std::nullopt;
      return Named(BigEndian16(data + at + 7), BigEndian16(data + at + 5));
    }
    if (marker == 0xDA || marker == 0xD9)  // the scan or the end came first
      return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<gfx::Size> ReadPictureHeaderSize(const uint8_t* data,
                                               size_t size) {
  if (!data)
    return std::nullopt;
  if (size >= sizeof(kPngSignature) &&
      std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0) {
    return PngSize(data, size);
  }
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8)
    return JpegSize(data, size);
  return std::nullopt;
}

}  // namespace uibase
}  // namespace wb
