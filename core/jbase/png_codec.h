// PNG coding for the whole program: decode into 32-bit pixel rows, encode
// 32-bit pixels with optional text chunks, read a PNG's size from its header.
// Synchronous and stateless; safe on any thread as long as each call has its
// own output vector.
#ifndef CORE_JBASE_PNG_CODEC_H_
#define CORE_JBASE_PNG_CODEC_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/size.h"

namespace base {

class PngCodec {
 public:
  // Pixel layouts, 4 bytes per pixel.
  enum ColorFormat {
    // R, G, B, A; alpha not premultiplied.
    FORMAT_RGBA = 0,
    // B, G, R, A; alpha not premultiplied.
    FORMAT_BGRA = 1,
    // The native 32-bit bitmap layout: B, G, R, A with premultiplied alpha.
    FORMAT_NATIVE = 2,
  };

  // A text chunk written by Encode.
  struct Comment {
    Comment() = default;
    Comment(const std::string& k, const std::string& t) : key(k), text(t) {}
    std::string key;
    std::string text;
  };

  // Decoding refuses pictures with more pixels than this (8192 x 8192, 256 MiB
  // of rows), and pictures whose samples the file is too short to hold even
  // at deflate's greatest ratio, before any pixel memory is allocated.
  static constexpr int64_t kMaxPixels = int64_t{8192} * 8192;

  PngCodec() = delete;

  // Decodes a PNG into rows of width * 4 bytes: palettes, low bit depths and
  // transparency chunks expand to 8-bit RGBA, 16-bit samples are cut to 8
  // bits, missing alpha becomes opaque, gamma is corrected for a 2.2 screen
  // and FORMAT_NATIVE premultiplies. `output` is cleared first and is not to
  // be used after a failure.
  static bool Decode(const uint8_t* input,
                     size_t input_size,
                     int format,
                     std::vector<uint8_t>* output,
                     int* width,
                     int* height);

  // Encodes `size` pixels of the given format (`row_bytes` apart). With
  // `discard_transparency` the pixels count as opaque and the PNG has no
  // alpha channel. Each comment becomes a text chunk, in order.
  static bool Encode(const uint8_t* pixels,
                     int format,
                     const gfx::Size& size,
                     int row_bytes,
                     bool discard_transparency,
                     const std::vector<Comment>& comments,
                     std::vector<uint8_t>* output);

  // The width and height stored at bytes 16..23 (the IHDR fields of a PNG);
  // no signature is checked. Values of 2^31 or more read as 0; fewer than 24
  // bytes give the empty size.
  static gfx::Size GetImageSize(const uint8_t* data, size_t size);
};

}  // namespace base

#endif  // CORE_JBASE_PNG_CODEC_H_
