/*
 * Builds PNG byte sequences in memory, either chunk by chunk or through the encoder. The header
 * builder uses the same chunk function that tests call to add further chunks, so each gets its
 * length and checksum in one place.
 */
#include "core/jbase/tests/support/png_test_bytes.h"

#include <zlib.h>

#include "core/jbase/png_codec.h"

namespace base {
namespace test {
namespace {

// Puts the highest byte first, as PNG requires: 0x01020304 becomes 01 02 03 04.
void AppendBigEndian32(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out->push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

void AppendPngChunk(std::vector<uint8_t>* png,
                    const char* type,
                    const std::vector<uint8_t>& data) {
  // The length counts the data alone, without the type or the CRC.
  AppendBigEndian32(png, static_cast<uint32_t>(data.size()));
  // An index is kept, not a pointer, because the inserts below may move the vector's storage.
  const size_t type_at = png->size();
  png->insert(png->end(), type, type + 4);
  png->insert(png->end(), data.begin(), data.end());
  // The CRC covers type and data but not the length: 4 + 13 = 17 bytes for IHDR.
  AppendBigEndian32(png, static_cast<uint32_t>(crc32(0, png->data() + type_at,
                                                     png->size() - type_at)));
}

std::vector<uint8_t> PngHeaderClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  AppendBigEndian32(&header, width);
  AppendBigEndian32(&header, height);
  // Bit depth 8 and colour type 6 (RGBA), then the compression, filter and interlace methods. With
  // the two sizes this makes the 13 bytes of an IHDR.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  AppendPngChunk(&png, "IHDR", header);
  return png;
}

std::vector<uint8_t> PngOfOneColour(int width,
                                    int height,
                                    const std::array<uint8_t, 4>& rgba) {
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<size_t>(width) * height * 4);
  for (int i = 0; i < width * height; ++i)
    pixels.insert(pixels.end(), rgba.begin(), rgba.end());
  std::vector<uint8_t> png;
  PngCodec::Encode(pixels.data(), PngCodec::FORMAT_RGBA,
                   gfx::Size(width, height), width * 4, false, {}, &png);
  return png;
}

}  // namespace test
}  // namespace base
