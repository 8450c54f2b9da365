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
// picture from one call to the next, but a decompressor keeps its tables:
// see DefinesItsOwnTables.
// No picture side reaches this (JPEG's own limit is 65535).
constexpr int kMaxSide = 1 << 16;

void* ThreadCompressor() {
  thread_local ScopedTjHandle handle(tjInitCompress());
  return handle.get();
}

ScopedTjHandle& ThreadDecompressorSlot() {
  thread_local ScopedTjHandle handle;
  return handle;
}

void* ThreadDecompressor() {
  ScopedTjHandle& handle = ThreadDecompressorSlot();
  if (!handle)
    handle.reset(tjInitDecompress());
  return handle.get();
}

// A header or decompression that failed part-way leaves the handle unfit
// for the next picture: the next use makes a new one.
void DropThreadDecompressor() {
  ThreadDecompressorSlot().reset();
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

// True when the stream defines, before its scan, every table its frame and
// its one scan use, and is a baseline or extended sequential picture. A
// decompressor keeps the tables of the pictures it decoded before (a stream
// may leave them out and use those), so only such a stream decodes alike on
// a used decompressor and on a new one.
bool DefinesItsOwnTables(const uint8_t* data, size_t size) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
    return false;
  bool quant[4] = {};
  bool huffman[2][4] = {};
  bool used_quant[4] = {};
  bool have_frame = false;
  size_t pos = 2;
  while (pos + 4 <= size) {
    if (data[pos] != 0xFF)
      return false;
    while (pos < size && data[pos] == 0xFF)
      ++pos;
    if (pos + 3 > size)
      return false;
    const uint8_t marker = data[pos++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
      continue;
    if (marker == 0xD8 || marker == 0xD9 || marker == 0x00)
      return false;
    const uint16_t length = ReadU16(data + pos);
    if (length < 2 || pos + length > size)
      return false;
    const uint8_t* segment = data + pos + 2;
    const size_t segment_size = length - 2u;
    if (marker == 0xDB) {
      for (size_t at = 0; at < segment_size;) {
        const bool wide = (segment[at] >> 4) != 0;
        quant[segment[at] & 3] = true;
        at += 1 + (wide ? 128 : 64);
      }
    } else if (marker == 0xC4) {
      for (size_t at = 0; at + 17 <= segment_size;) {
        const int table_class = (segment[at] >> 4) & 1;
        huffman[table_class][segment[at] & 3] = true;
        size_t values = 0;
        for (int i = 1; i <= 16; ++i)
          values += segment[at + i];
        at += 17 + values;
      }
    } else if (IsStartOfFrame(marker)) {
      // Progressive, lossless and arithmetic-coded pictures may take tables
      // from between their scans or have their own kinds of table.
      if (have_frame || (marker != 0xC0 && marker != 0xC1) ||
          segment_size < 6) {
        return false;
      }
      const size_t components = segment[5];
      if (segment_size != 6 + 3 * components)
        return false;
      for (size_t i = 0; i < components; ++i)
        used_quant[segment[6 + 3 * i + 2] & 3] = true;
      have_frame = true;
    } else if (marker == 0xDA) {
      if (!have_frame || segment_size < 1)
        return false;
      const size_t components = segment[0];
      if (segment_size < 1 + 2 * components)
        return false;
      for (int i = 0; i < 4; ++i) {
        if (used_quant[i] && !quant[i])
          return false;
      }
      for (size_t i = 0; i < components; ++i) {
        const uint8_t tables = segment[1 + 2 * i + 1];
        if (!huffman[0][(tables >> 4) & 3] || !huffman[1][tables & 3])
          return false;
      }
      // A second scan could use tables of its own or of the past.
      const uint8_t* rest = data + pos + length;
      const size_t rest_size = size - pos - length;
      for (size_t i = 0; i + 1 < rest_size; ++i) {
        if (rest[i] == 0xFF && rest[i + 1] == 0xDA)
          return false;
      }
      return true;
    }
    pos += length;
  }
  return false;
}

// The picture's size when `input` is a JPEG that Decode takes, with the
// decompressor and the pixel format to decode it with; false otherwise.
bool ReadHeader(const uint8_t* input,
                size_t input_size,
                int format,
                void** handle,
                int* pixel_format,
                int* width,
                int* height) {
  switch (format) {
    case JpegCodec::FORMAT_RGBA:
      *pixel_format = TJPF_RGBA;
      break;
    case JpegCodec::FORMAT_BGRA:
    case JpegCodec::FORMAT_NATIVE:
      *pixel_format = TJPF_BGRA;
      break;
    default:
      return false;
  }
  if (!input || input_size == 0 || input_size > 0xFFFFFFFFu)
    return false;
  // A stream that leans on tables of earlier pictures gets a decompressor
  // without any, so that it decodes (or fails) the same on every thread.
  if (!DefinesItsOwnTables(input, input_size))
    DropThreadDecompressor();
  *handle = ThreadDecompressor();
  if (!*handle)
    return false;
  int w = 0, h = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(*handle, input,
                          static_cast<unsigned long>(input_size), &w, &h,
                          &subsampling, &colorspace) != 0) {
    DropThreadDecompressor();
    return false;
  }
  if (colorspace != TJCS_GRAY && colorspace != TJCS_RGB &&
      colorspace != TJCS_YCbCr) {
    return false;
  }
  if (w <= 0 || h <= 0 || int64_t{w} * h > JpegCodec::kMaxPixels)
    return false;
  *width = w;
  *height = h;
  return true;
}

bool DecompressPixels(void* handle,
                      const uint8_t* input,
                      size_t input_size,
                      int pixel_format,
                      int width,
                      int height,
                      uint8_t* output) {
  // Warnings (truncated or corrupt data) count as failures, and progressive
  // pictures with absurd scan counts are refused rather than decoded slowly.
  const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  if (tjDecompress2(handle, input, static_cast<unsigned long>(input_size),
                    output, width, width * 4, height, pixel_format,
                    flags) == 0) {
    return true;
  }
  DropThreadDecompressor();
  return false;
}

}  // namespace

bool JpegCodec::Decode(const uint8_t* input,
                       size_t input_size,
                       int format,
                       std::vector<uint8_t>* output,
                       int* width,
                       int* height) {
  // A minimum of the whole size or more gives the whole picture.
  return DecodeScaled(input, input_size, format, kMaxSide, kMaxSide, output,
                      width, height);
}

bool JpegCodec::DecodeScaled(const uint8_t* input,
                             size_t input_size,
                             int format,
                             int min_width,
                             int min_height,
                             std::vector<uint8_t>* output,
                             int* width,
                             int* height) {
  std::vector<uint8_t>().swap(*output);
  void* handle = nullptr;
  int pixel_format = 0;
  int w = 0, h = 0;
  if (!ReadHeader(input, input_size, format, &handle, &pixel_format, &w, &h))
    return false;
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  int scaled_w = w, scaled_h = h;
  for (int i = 0; factors && i < count; ++i) {
    const int fw = TJSCALED(w, factors[i]);
    const int fh = TJSCALED(h, factors[i]);
    if (fw >= min_width && fh >= min_height &&
        int64_t{fw} * fh < int64_t{scaled_w} * scaled_h) {
      scaled_w = fw;
      scaled_h = fh;
    }
  }
  output->resize(static_cast<size_t>(scaled_w) * 4 *
                 static_cast<size_t>(scaled_h));
  // Given a smaller size, the decoder takes the largest of its factors
  // that fits: the one chosen above.
  if (!DecompressPixels(handle, input, input_size, pixel_format, scaled_w,
                        scaled_h, output->data())) {
    std::vector<uint8_t>().swap(*output);
    return false;
  }
  *width = scaled_w;
  *height = scaled_h;
  return true;
}

bool JpegCodec::DecodeInto(const uint8_t* input,
                           size_t input_size,
                           int format,
                           int width,
                           int height,
                           uint8_t* output) {
  void* handle = nullptr;
  int pixel_format = 0;
  int w = 0, h = 0;
  if (!output ||
      !ReadHeader(input, input_size, format, &handle, &pixel_format, &w, &h) ||
      w != width || h != height) {
    return false;
  }
  return DecompressPixels(handle, input, input_size, pixel_format, w, h,
                          output);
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
