// JPEG coding for the whole program: decode into 32-bit pixel rows, encode
// 32-bit pixels, read a picture's size. Synchronous and stateless; safe on any
// thread as long as each call has its own output vector.
#ifndef CORE_JBASE_JPEG_CODEC_H_
#define CORE_JBASE_JPEG_CODEC_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/size.h"

namespace base {

class JpegCodec {
 public:
  // Pixel layouts of decoded rows, 4 bytes per pixel. JPEG has no alpha: the
  // fourth byte is always 255.
  enum ColorFormat {
    FORMAT_RGBA = 0,
    FORMAT_BGRA = 1,
    // The native 32-bit bitmap layout: B, G, R, A in memory.
    FORMAT_NATIVE = 2,
  };

  // Pictures with more pixels than this (8192 x 8192, 256 MiB of rows) are
  // refused before any pixel memory is allocated.
  static constexpr int64_t kMaxPixels = int64_t{8192} * 8192;

  JpegCodec() = delete;

  // Decodes a whole JPEG into rows of width * 4 bytes. Grey-scale, RGB and
  // YCbCr pictures decode; CMYK and YCCK pictures, unknown formats, corrupt or
  // truncated data and oversized pictures fail. After a failure `output` is
  // empty and holds no memory, so a picture that lied about its size leaves
  // nothing behind.
  static bool Decode(const uint8_t* input,
                     size_t input_size,
                     int format,
                     std::vector<uint8_t>* output,
                     int* width,
                     int* height);

  // Decodes a JPEG reduced by the decoder's own scaling (sevenths to
  // eighths of each side and down to one eighth) to the smallest size that
  // is still at least `min_width` x `min_height`, or whole when no smaller
  // size reaches it. A picture shown much smaller than it is never takes
  // its whole size in pixel memory. Fails as Decode does; `width` and
  // `height` receive the decoded size.
  static bool DecodeScaled(const uint8_t* input,
                           size_t input_size,
                           int format,
                           int min_width,
                           int min_height,
                           std::vector<uint8_t>* output,
                           int* width,
                           int* height);

  // Decodes a whole JPEG of exactly `width` x `height` pixels into the
  // caller's `output`, rows of width * 4 bytes, width * height * 4 bytes in
  // all; allocates no pixel memory. False for a picture of another size and
  // for everything Decode refuses; `output` then holds undefined bytes.
  static bool DecodeInto(const uint8_t* input,
                         size_t input_size,
                         int format,
                         int width,
                         int height,
                         uint8_t* output);

  // Encodes premultiplied B, G, R, A pixels (`row_bytes` apart) with the given
  // quality (0 to 100). Alpha is ignored. `output` receives the JPEG file.
  static bool Encode(const uint8_t* pixels,
                     int width,
                     int height,
                     int row_bytes,
                     int quality,
                     std::vector<uint8_t>* output);

  // Parses `data` as a whole JPEG picture (start-of-image, the headers up to
  // the first scan, the scan data and the end-of-image marker) and gives the
  // frame header's size; the empty size when it is not such a picture.
  static gfx::Size GetImageSize(const uint8_t* data, size_t size);

  static bool IsSupported() { return true; }
};

}  // namespace base

#endif  // CORE_JBASE_JPEG_CODEC_H_
