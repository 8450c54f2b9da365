#include "core/jbase/png_codec.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace base {
namespace {

constexpr double kScreenGamma = 2.2;
constexpr double kDefaultFileGamma = 1.0 / 2.2;
// The largest file gamma libpng's fixed-point form can hold.
constexpr double kMaxFileGamma = 21474.83;
constexpr int kCompressionLevel = 6;
// Longest keyword a PNG text chunk allows.
constexpr size_t kMaxKeyLength = 79;
// Deflate cannot expand a byte to more than 1032 (one 258-byte match for
// every two bits); a file whose samples need more than that of its own size
// runs out of data, so it is refused before its rows are allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

struct ReadSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
  if (length > source->size - source->pos)
    png_error(png, "truncated");
  std::memcpy(out, source->data + source->pos, length);
  source->pos += length;
}

void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) |
         (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint8_t Premultiply(uint8_t color, uint8_t alpha) {
  return static_cast<uint8_t>((color * alpha + 127) / 255);
}

uint8_t Unpremultiply(uint8_t color, uint8_t alpha) {
  if (alpha == 0)
    return 0;
  return static_cast<uint8_t>(std::min(255, (color * 255 + alpha / 2) / alpha));
}

void PremultiplyRows(std::vector<uint8_t>* pixels) {
  for (size_t i = 0; i + 3 < pixels->size(); i += 4) {
    uint8_t* p = pixels->data() + i;
    const uint8_t alpha = p[3];
    if (alpha == 255)
      continue;
    p[0] = Premultiply(p[0], alpha);
    p[1] = Premultiply(p[1], alpha);
    p[2] = Premultiply(p[2], alpha);
  }
}

// Converts one input row of `format` into the PNG's R, G, B[, A] samples.
void ConvertRow(const uint8_t* in,
                int width,
                int format,
                bool keep_alpha,
                uint8_t* out) {
  const bool bgr = format != PngCodec::FORMAT_RGBA;
  const bool premultiplied = format == PngCodec::FORMAT_NATIVE;
  for (int x = 0; x < width; ++x, in += 4) {
    uint8_t r = bgr ? in[2] : in[0];
    uint8_t g = in[1];
    uint8_t b = bgr ? in[0] : in[2];
    const uint8_t a = in[3];
    if (keep_alpha && premultiplied && a != 255) {
      r = Unpremultiply(r, a);
      g = Unpremultiply(g, a);
      b = Unpremultiply(b, a);
    }
    *out++ = r;
    *out++ = g;
    *out++ = b;
    if (keep_alpha)
      *out++ = a;
  }
}

// Runs `work` with libpng's error exit pointing here: an error inside ends
// `work` early and makes the result false. No local of this frame changes
// after the setjmp, so none can be clobbered.
bool RunGuarded(png_structp png, void (*work)(void*), void* argument) {
  if (setjmp(png_jmpbuf(png)))
    return false;
  work(argument);
  return true;
}

struct DecodeJob {
  png_structp png;
  png_infop info;
  ReadSource* source;
  int format;
  std::vector<uint8_t>* output;
  png_uint_32 width;
  png_uint_32 height;
};

// Reads the whole picture; leaves by png_error on any failure. Owns no
// memory of its own: the rows go straight into the caller's vector.
void DecodeRows(void* argument) {
  auto* job = static_cast<DecodeJob*>(argument);
  png_structp png = job->png;
  png_infop info = job->info;
  png_set_read_fn(png, job->source, ReadFromMemory);
  png_read_info(png, info);

  png_uint_32 w = 0, h = 0;
  int bit_depth = 0, color_type = 0;
  png_get_IHDR(png, info, &w, &h, &bit_depth, &color_type, nullptr, nullptr,
               nullptr);
  if (w == 0 || h == 0 ||
      uint64_t{w} * h > static_cast<uint64_t>(PngCodec::kMaxPixels)) {
    png_error(png, "picture too large");
  }
  const uint64_t sample_bits =
      uint64_t{w} * h * png_get_channels(png, info) * bit_depth;
  if (sample_bits / 8 > kMaxDeflateRatio * job->source->size)
    png_error(png, "not enough image data");

  const bool has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (color_type == PNG_COLOR_TYPE_PALETTE)
    png_set_palette_to_rgb(png);
  if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  if (has_trns)
    png_set_tRNS_to_alpha(png);
  if (bit_depth == 16)
    png_set_strip_16(png);
  if (color_type == PNG_COLOR_TYPE_GRAY ||
      color_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  if (!(color_type & PNG_COLOR_MASK_ALPHA) && !has_trns)
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  double file_gamma = 0;
  if (!png_get_gAMA(png, info, &file_gamma) || file_gamma <= 0 ||
      file_gamma > kMaxFileGamma) {
    file_gamma = kDefaultFileGamma;
  }
  png_set_gamma(png, kScreenGamma, file_gamma);
  if (job->format != PngCodec::FORMAT_RGBA)
    png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t{w} * 4)
    png_error(png, "unexpected row layout");

  const size_t stride = size_t{w} * 4;
  job->output->resize(stride * h);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < h; ++y)
      png_read_row(png, job->output->data() + stride * y, nullptr);
  }
  job->width = w;
  job->height = h;
}

struct EncodeJob {
  png_structp png;
  png_infop info;
  const uint8_t* pixels;
  int format;
  int width;
  int height;
  int row_bytes;
  bool keep_alpha;
  std::vector<png_text>* texts;
  std::vector<uint8_t>* row;
  std::vector<uint8_t>* output;
};

void EncodeRows(void* argument) {
  auto* job = static_cast<EncodeJob*>(argument);
  png_structp png = job->png;
  png_infop info = job->info;
  png_set_write_fn(png, job->output, WriteToVector, FlushNothing);
  png_set_compression_level(png, kCompressionLevel);
  png_set_IHDR(png, info, static_cast<png_uint_32>(job->width),
               static_cast<png_uint_32>(job->height), 8,
               job->keep_alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!job->texts->empty()) {
    png_set_text(png, info, job->texts->data(),
                 static_cast<int>(job->texts->size()));
  }
  png_write_info(png, info);
  for (int y = 0; y < job->height; ++y) {
    ConvertRow(job->pixels + static_cast<size_t>(job->row_bytes) * y,
               job->width, job->format, job->keep_alpha, job->row->data());
    png_write_row(png, job->row->data());
  }
  png_write_end(png, info);
}

}  // namespace

bool PngCodec::Decode(const uint8_t* input,
                      size_t input_size,
                      int format,
                      std::vector<uint8_t>* output,
                      int* width,
                      int* height) {
  output->clear();
  if (format != FORMAT_RGBA && format != FORMAT_BGRA && format != FORMAT_NATIVE)
    return false;
  if (!input || input_size < 8 || png_sig_cmp(input, 0, 8) != 0)
    return false;

  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr,
                                           OnPngError, OnPngWarning);
  if (!png)
    return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  ReadSource source{input, input_size, 0};
  DecodeJob job{png, info, &source, format, output, 0, 0};
  const bool decoded = RunGuarded(png, DecodeRows, &job);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!decoded) {
    output->clear();
    return false;
  }
  if (format == FORMAT_NATIVE)
    PremultiplyRows(output);
  *width = static_cast<int>(job.width);
  *height = static_cast<int>(job.height);
  return true;
}

bool PngCodec::Encode(const uint8_t* pixels,
                      int format,
                      const gfx::Size& size,
                      int row_bytes,
                      bool discard_transparency,
                      const std::vector<Comment>& comments,
                      std::vector<uint8_t>* output) {
  output->clear();
  if (format != FORMAT_RGBA && format != FORMAT_BGRA && format != FORMAT_NATIVE)
    return false;
  const int width = size.width();
  const int height = size.height();
  if (!pixels || width <= 0 || height <= 0 || row_bytes < width * 4)
    return false;
  for (const Comment& comment : comments) {
    if (comment.key.empty() || comment.key.size() > kMaxKeyLength)
      return false;
  }

  const bool keep_alpha = !discard_transparency;
  std::vector<uint8_t> row(static_cast<size_t>(width) * (keep_alpha ? 4 : 3));
  std::vector<png_text> texts(comments.size());
  for (size_t i = 0; i < comments.size(); ++i) {
    texts[i].compression = PNG_TEXT_COMPRESSION_NONE;
    texts[i].key = const_cast<char*>(comments[i].key.c_str());
    texts[i].text = const_cast<char*>(comments[i].text.c_str());
    texts[i].text_length = comments[i].text.size();
  }

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr,
                                            OnPngError, OnPngWarning);
  if (!png)
    return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  EncodeJob job{png,       info,       pixels, format, width, height,
                row_bytes, keep_alpha, &texts, &row,   output};
  const bool encoded = RunGuarded(png, EncodeRows, &job);
  png_destroy_write_struct(&png, &info);
  if (!encoded)
    output->clear();
  return encoded;
}

gfx::Size PngCodec::GetImageSize(const uint8_t* data, size_t size) {
  if (!data || size <= 23)
    return gfx::Size();
  const uint32_t w = ReadBigEndian32(data + 16);
  const uint32_t h = ReadBigEndian32(data + 20);
  return gfx::Size(w >= 0x80000000u ? 0 : static_cast<int>(w),
                   h >= 0x80000000u ? 0 : static_cast<int>(h));
}

}  // namespace base
