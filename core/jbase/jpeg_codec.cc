#include "core/jbase/jpeg_codec.h"

#include <turbojpeg.h>

#include <memory>

namespace base {
namespace {

struct TjHandleDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using ScopedTjHandle = std::unique_ptr<void, TjHandleDeleter>;

struct TjBufferDeleter {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

// One compressor and one decompressor per thread, made at first use: a
// screen share codes many small tiles a frame, and making the codec's state
// for each costs more than coding a 32 x 32 tile. A handle carries no
// picture from one call to the next.
void* ThreadCompressor() {
  thread_local ScopedTjHandle handle(tjInitCompress());
  return handle.get();
}

ScopedTjHandle& ThreadDecompressorHandle() {
  thread_local ScopedTjHandle handle(tjInitDecompress());
  return handle;
}

void* ThreadDecompressor() {
  return ThreadDecompressorHandle().get();
}

// A decompressor that failed on a picture is left in a state in which the
// next picture fails too; it is replaced by a fresh one.
void ResetThreadDecompressor() {
  ThreadDecompressorHandle().reset(tjInitDecompress());
}

// Big-endian 16-bit value at `p`.
uint16_t ReadU16(const uint8_t* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

bool IsStartOfFrame(uint8_t marker) {
  // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
         marker != 0xCC;
}

// True when an end-of-image marker follows in the entropy-coded data starting
// at `pos`. Stuffed bytes (FF 00), restart markers and fill bytes are data;
// further segments (progressive pictures) are skipped over by the search.
bool HasEndOfImage(const uint8_t* data, size_t size, size_t pos) {
  for (; pos + 1 < size; ++pos) {
    if (data[pos] == 0xFF && data[pos + 1] == 0xD9)
      return true;
  }
  return false;
}

}  // namespace

bool JpegCodec::Decode(const uint8_t* input,
                       size_t input_size,
                       int format,
                       std::vector<uint8_t>* output,
                       int* width,
                       int* height) {
  output->clear();
  int pixel_format;
  switch (format) {
    case FORMAT_RGBA:
      pixel_format = TJPF_RGBA;
      break;
    case FORMAT_BGRA:
    case FORMAT_NATIVE:
      pixel_format = TJPF_BGRA;
      break;
    default:
      return false;
  }
  if (!input || input_size == 0 || input_size > 0xFFFFFFFFu)
    return false;

  void* const handle = ThreadDecompressor();
  if (!handle)
    return false;
  int w = 0, h = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle, input, static_cast<unsigned long>(input_size),
                          &w, &h, &subsampling, &colorspace) != 0) {
    ResetThreadDecompressor();
    return false;
  }
  if (colorspace != TJCS_GRAY && colorspace != TJCS_RGB &&
      colorspace != TJCS_YCbCr) {
    return false;
  }
  if (w <= 0 || h <= 0 || int64_t{w} * h > kMaxPixels)
    return false;

  output->resize(static_cast<size_t>(w) * 4 * static_cast<size_t>(h));
  // Warnings (truncated or corrupt data) count as failures, and progressive
  // pictures with absurd scan counts are refused rather than decoded slowly.
  const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  if (tjDecompress2(handle, input, static_cast<unsigned long>(input_size),
                    output->data(), w, w * 4, h, pixel_format, flags) != 0) {
    ResetThreadDecompressor();
    return false;
  }
  *width = w;
  *height = h;
  return true;
}

bool JpegCodec::Encode(const uint8_t* pixels,
                       int width,
                       int height,
                       int row_bytes,
                       int quality,
                       std::vector<uint8_t>* output) {
  output->clear();
  if (!pixels || width <= 0 || height <= 0 ||
      int64_t{width} * height > kMaxPixels || row_bytes < width * 4) {
    return false;
  }
  if (quality < 1)
    quality = 1;
  if (quality > 100)
    quality = 100;

  void* const handle = ThreadCompressor();
  if (!handle)
    return false;
  unsigned char* jpeg = nullptr;
  unsigned long jpeg_size = 0;
  const int result =
      tjCompress2(handle, pixels, width, row_bytes, height, TJPF_BGRA, &jpeg,
                  &jpeg_size, TJSAMP_420, quality, 0);
  std::unique_ptr<unsigned char, TjBufferDeleter> owned(jpeg);
  if (result != 0 || !jpeg || jpeg_size == 0)
    return false;
  output->assign(jpeg, jpeg + jpeg_size);
  return true;
}

gfx::Size JpegCodec::GetImageSize(const uint8_t* data, size_t size) {
  if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
    return gfx::Size();
  size_t pos = 2;
  bool have_frame = false;
  int frame_width = 0;
  int frame_height = 0;
  while (pos < size) {
    if (data[pos] != 0xFF)
      return gfx::Size();
    while (pos < size && data[pos] == 0xFF)
      ++pos;  // Fill bytes before a marker.
    if (pos >= size)
      return gfx::Size();
    const uint8_t marker = data[pos++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
      continue;  // Stand-alone markers without a length.
    if (marker == 0xD8 || marker == 0xD9 || marker == 0x00)
      return gfx::Size();  // A second SOI, or EOI before any scan.
    if (pos + 2 > size)
      return gfx::Size();
    const uint16_t length = ReadU16(data + pos);
    if (length < 2 || pos + length > size)
      return gfx::Size();
    const uint8_t* segment = data + pos + 2;
    const size_t segment_size = length - 2u;
    if (IsStartOfFrame(marker)) {
      if (have_frame || segment_size < 6)
        return gfx::Size();
      const int components = segment[5];
      if (components == 0 || segment_size != 6u + 3u * components)
        return gfx::Size();
      frame_height = ReadU16(segment + 1);
      frame_width = ReadU16(segment + 3);
      if (frame_width == 0)
        return gfx::Size();
      have_frame = true;
    } else if (marker == 0xDA) {
      if (!have_frame || segment_size < 1)
        return gfx::Size();
      const int components = segment[0];
      if (components == 0 || segment_size != 4u + 2u * components)
        return gfx::Size();
      if (!HasEndOfImage(data, size, pos + length))
        return gfx::Size();
      return gfx::Size(frame_width, frame_height);
    }
    pos += length;
  }
  return gfx::Size();
}

}  // namespace base
