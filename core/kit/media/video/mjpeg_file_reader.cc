#include "media/video/mjpeg_file_reader.h"

#include <turbojpeg.h>

#include <memory>

#include "base/logging.h"

#include "media/video/capture_conversion.h"

namespace media {

namespace {

bool IsStandalone(uint8_t marker) {
  // Restart markers, TEM and SOI carry no length.
  return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == 0xD8;
}

// The size in a picture's header; empty when the header does not read.
gfx::Size HeaderSize(const uint8_t* data, size_t length) {
  struct HandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
  };
  // A handle of its own for each picture: one that read another picture
  // keeps what it read (after a damaged header, its half-read state), and
  // would answer for this picture from that.
  std::unique_ptr<void, HandleDeleter> handle(tjInitDecompress());
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colorspace = 0;
  if (!handle || tjDecompressHeader3(handle.get(), data,
                                     static_cast<unsigned long>(length), &width,
                                     &height, &subsampling, &colorspace) != 0)
    return gfx::Size();
  return gfx::Size(width, height);
}

size_t I420Size(const gfx::Size& size) {
  return static_cast<size_t>(size.width()) * size.height() +
         2 * static_cast<size_t>((size.width() + 1) / 2) *
             ((size.height() + 1) / 2);
}

}  // namespace

MjpegFileReader::MjpegFileReader() = default;
MjpegFileReader::~MjpegFileReader() = default;

bool MjpegFileReader::FindPicture(size_t from,
                                  size_t* start,
                                  size_t* length) const {
  const uint8_t* data = file_.data();
  const size_t n = file_.length();
  // A damaged picture is given up and the search goes on after its start;
  // the bytes walked are bounded so that a hostile file costs linear time.
  size_t budget = 4 * n + 64;
  const size_t end = n - from > kMaxGap ? from + kMaxGap : n;
  for (size_t soi = from; soi + 1 < end; ++soi) {
    if (data[soi] != 0xFF || data[soi + 1] != 0xD8)
      continue;
    size_t p = soi + 2;
    while (p + 1 < n && budget > 0) {
      --budget;
      if (data[p] != 0xFF)
        break;
      const uint8_t marker = data[p + 1];
      if (marker == 0xFF) {  // fill byte
        ++p;
        continue;
      }
      if (marker == 0xD9) {
        *start = soi;
        *length = p + 2 - soi;
        return true;
      }
      if (marker == 0xD8)
        break;  // a new picture before this one ended
      if (IsStandalone(marker)) {
        p += 2;
        continue;
      }
      if (p + 3 >= n)
        break;
      const size_t segment = (size_t{data[p + 2]} << 8) | data[p + 3];
      if (segment < 2)
        break;
      p += 2 + segment;
      if (marker == 0xDA) {
        // Entropy-coded data up to the next marker that is not a stuffed
        // byte or a restart.
        while (p + 1 < n && budget > 0 &&
               !(data[p] == 0xFF && data[p + 1] != 0x00 &&
                 !(data[p + 1] >= 0xD0 && data[p + 1] <= 0xD7))) {
          ++p;
          --budget;
        }
      }
    }
    if (budget == 0)
      return false;
  }
  return false;
}

bool MjpegFileReader::Decode(size_t start, size_t length, uint8_t* i420) const {
  const uint8_t* picture = file_.data() + start;
  if (HeaderSize(picture, length) != size_)
    return false;
  const int width = size_.width();
  const int height = size_.height();
  const int chroma_stride = (width + 1) / 2;
  uint8_t* u = i420 + static_cast<size_t>(width) * height;
  uint8_t* v = u + static_cast<size_t>(chroma_stride) * ((height + 1) / 2);
  return ConvertCapturedSampleToI420(
      picture, length, PIXEL_FORMAT_MJPEG, width, height,
      I420Planes{i420, width, u, chroma_stride, v, chroma_stride});
}

bool MjpegFileReader::Open(const base::FilePath& path) {
  size_ = gfx::Size();
  cursor_ = 0;
  if (!file_.Initialize(path) || !file_.IsValid())
    return false;
  std::vector<uint8_t> scratch;
  size_t from = 0;
  size_t start = 0;
  size_t length = 0;
  int failures = 0;
  while (failures < kMaxFailedDecodes && FindPicture(from, &start, &length)) {
    from = start + length;
    const gfx::Size size = HeaderSize(file_.data() + start, length);
    if (size.width() <= 0 || size.height() <= 0 || size.width() > kMaxSide ||
        size.height() > kMaxSide)
      continue;
    size_ = size;
    scratch.resize(I420Size(size_));
    if (Decode(start, length, scratch.data())) {
      cursor_ = start;
      return true;
    }
    ++failures;
    size_ = gfx::Size();
  }
  if (failures >= kMaxFailedDecodes)
    LOG(ERROR) << "No picture of the first " << failures
               << " in the Motion-JPEG file decodes: " << path.value();
  return false;
}

bool MjpegFileReader::ReadNext(std::vector<uint8_t>* i420) {
  if (size_.IsEmpty())
    return false;
  i420->resize(I420Size(size_));
  // At most one pass over the file, from the cursor round to it again.
  size_t scanned = 0;
  bool wrapped = false;
  size_t from = cursor_;
  int failures = 0;
  while (scanned <= file_.length() && failures < kMaxFailedDecodes) {
    size_t start = 0;
    size_t length = 0;
    if (!FindPicture(from, &start, &length)) {
      if (wrapped)
        return false;
      wrapped = true;
      scanned += file_.length() - from;
      from = 0;
      continue;
    }
    scanned += start + length - from;
    from = start + length;
    // A picture of another size is passed over; one of this size that
    // does not decode counts against the frame's budget.
    if (HeaderSize(file_.data() + start, length) != size_)
      continue;
    if (Decode(start, length, i420->data())) {
      cursor_ = from;
      return true;
    }
    ++failures;
  }
  return false;
}

}  // namespace media
