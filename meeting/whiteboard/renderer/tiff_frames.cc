#include "meeting/whiteboard/renderer/tiff_frames.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

#include "core/jbase/jpeg_codec.h"

namespace jgdi {

// Outside the anonymous namespace: the reader, a class of the header, holds
// one.
namespace tiff_internal {

struct MemoryFile {
  const uint8_t* data;
  toff_t size;
  toff_t position;
};

}  // namespace tiff_internal

namespace {

using tiff_internal::MemoryFile;

// No single allocation of libtiff's own beyond this (strips, tables).
constexpr tmsize_t kMaxLibtiffAllocation = tmsize_t{256} << 20;
// A file with more directories than this is not a picture we show.
constexpr int kMaxFrames = 10000;

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (size <= 0 || file->position >= file->size)
    return 0;
  const toff_t left = file->size - file->position;
  const toff_t n = std::min<toff_t>(left, static_cast<toff_t>(size));
  std::memcpy(buffer, file->data + file->position, n);
  file->position += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) {
  return 0;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  int64_t base = 0;
  if (whence == SEEK_CUR)
    base = static_cast<int64_t>(file->position);
  else if (whence == SEEK_END)
    base = static_cast<int64_t>(file->size);
  // libtiff passes backward offsets as wrapped unsigned values.
  const int64_t target = base + static_cast<int64_t>(offset);
  if (target < 0)
    return static_cast<toff_t>(-1);
  // A position past the end is kept; reading there gives nothing.
  file->position = static_cast<toff_t>(target);
  return file->position;
}

int CloseProc(thandle_t) {
  return 0;
}

toff_t SizeProc(thandle_t handle) {
  return static_cast<MemoryFile*>(handle)->size;
}

int Quiet(TIFF*, void*, const char*, const char*, va_list) {
  // Damaged files are expected; the caller learns of them from the result.
  return 1;
}

}  // namespace

struct TiffFrames::Reader {
  tiff_internal::MemoryFile file;
  TIFF* tiff = nullptr;
  ~Reader() {
    if (tiff)
      TIFFClose(tiff);
  }
};

// static
bool TiffFrames::LooksLikeTiff(const uint8_t* data, size_t size) {
  if (!data || size < 8)
    return false;
  return (data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
         (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42);
}

// static
std::unique_ptr<TiffFrames> TiffFrames::Open(const uint8_t* data, size_t size) {
  if (!LooksLikeTiff(data, size))
    return nullptr;
  auto reader = std::make_unique<Reader>();
  reader->file = MemoryFile{data, static_cast<toff_t>(size), 0};
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxLibtiffAllocation);
  TIFFOpenOptionsSetErrorHandlerExtR(options, &Quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, &Quiet, nullptr);
  // "m": no memory mapping, the bytes are already in memory.
  reader->tiff = TIFFClientOpenExt("memory", "rm", &reader->file, &ReadProc,
                                   &WriteProc, &SeekProc, &CloseProc, &SizeProc,
                                   nullptr, nullptr, options);
  TIFFOpenOptionsFree(options);
  if (!reader->tiff)
    return nullptr;
  int count = 0;
  do {
    ++count;
  } while (count < kMaxFrames && TIFFReadDirectory(reader->tiff));
  if (!TIFFSetDirectory(reader->tiff, 0))
    return nullptr;
  return std::unique_ptr<TiffFrames>(new TiffFrames(std::move(reader), count));
}

TiffFrames::TiffFrames(std::unique_ptr<Reader> reader, int count)
    : reader_(std::move(reader)), count_(count) {}

TiffFrames::~TiffFrames() = default;

QImage TiffFrames::Decode(int index) {
  if (index < 0 || index >= count_ ||
      !TIFFSetDirectory(reader_->tiff, static_cast<tdir_t>(index))) {
    return QImage();
  }
  uint32_t width = 0;
  uint32_t height = 0;
  if (!TIFFGetField(reader_->tiff, TIFFTAG_IMAGEWIDTH, &width) ||
      !TIFFGetField(reader_->tiff, TIFFTAG_IMAGELENGTH, &height) ||
      width == 0 || height == 0 ||
      int64_t{width} * height > base::JpegCodec::kMaxPixels) {
    return QImage();
  }
  QImage image(static_cast<int>(width), static_cast<int>(height),
               QImage::Format_ARGB32);
  if (image.isNull())
    return QImage();
  // libtiff gives rows of A, B, G, R words (red in the low byte), top row
  // first with the orientation asked for; the picture wants A, R, G, B.
  auto* words = reinterpret_cast<uint32_t*>(image.bits());
  static_assert(sizeof(uint32_t) == 4);
  if (image.bytesPerLine() != static_cast<int>(width) * 4 ||
      !TIFFReadRGBAImageOriented(reader_->tiff, width, height, words,
                                 ORIENTATION_TOPLEFT, 0)) {
    return QImage();
  }
  const size_t pixels = size_t{width} * height;
  for (size_t i = 0; i < pixels; ++i) {
    const uint32_t abgr = words[i];
    words[i] =
        (abgr & 0xFF00FF00u) | (abgr & 0xFFu) << 16 | ((abgr >> 16) & 0xFFu);
  }
  return image;
}

}  // namespace jgdi
