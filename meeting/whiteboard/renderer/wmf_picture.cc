#include "meeting/whiteboard/renderer/wmf_picture.h"

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace jgdi {

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kHeaderSize = 18;
constexpr uint16_t kHeaderWords = 9;
// A record's own head: its size in words and its function.
constexpr uint32_t kRecordHeadWords = 3;
constexpr uint16_t kEofFunction = 0x0000;
// A frame beyond this many pixels a side is not a page picture.
constexpr int64_t kMaxSide = 1 << 16;
// A metafile without a placeable header is in pixels of the screen.
constexpr int kScreenDpi = 96;

uint16_t ReadU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

int16_t ReadI16(const uint8_t* p) {
  return static_cast<int16_t>(ReadU16(p));
}

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t{ReadU16(p)} | uint32_t{ReadU16(p + 2)} << 16;
}

bool IsPlaceable(const uint8_t* data, size_t size) {
  return size >= kPlaceableSize && ReadU32(data) == kPlaceableKey;
}

bool IsHeader(const uint8_t* data, size_t size) {
  if (size < kHeaderSize)
    return false;
  const uint16_t type = ReadU16(data);
  const uint16_t version = ReadU16(data + 4);
  return (type == 1 || type == 2) && ReadU16(data + 2) == kHeaderWords &&
         (version == 0x0100 || version == 0x0300);
}

// Whether the metafile at `data` (its header first) is whole records: the
// header's size in words within the bytes, every record at least its own
// head, within that size and no larger than the header's largest record
// (the player reads each record into a buffer of that size), and the
// end-of-file record last.
bool RecordsAreWhole(const uint8_t* data, size_t size) {
  const uint64_t words = ReadU32(data + 6);
  const uint64_t largest = ReadU32(data + 12);
  if (words * 2 > size || words < kHeaderWords + kRecordHeadWords)
    return false;
  const size_t end = static_cast<size_t>(words * 2);
  size_t offset = kHeaderSize;
  while (end - offset >= kRecordHeadWords * 2) {
    const uint64_t record_words = ReadU32(data + offset);
    const uint16_t function = ReadU16(data + offset + 4);
    if (record_words < kRecordHeadWords || record_words > largest ||
        record_words * 2 > end - offset) {
      return false;
    }
    offset += static_cast<size_t>(record_words * 2);
    if (function == kEofFunction)
      return record_words == kRecordHeadWords && offset == end;
  }
  return false;
}

// Ends the converter's session with the metafile.
struct ApiCloser {
  void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

}  // namespace

// static
bool WmfPicture::LooksLikeWmf(const uint8_t* data, size_t size) {
  if (!data)
    return false;
  if (IsPlaceable(data, size))
    return IsHeader(data + kPlaceableSize, size - kPlaceableSize);
  return IsHeader(data, size);
}

// static
std::unique_ptr<WmfPicture> WmfPicture::Open(const uint8_t* data, size_t size) {
  if (!LooksLikeWmf(data, size))
    return nullptr;
  const bool placeable = IsPlaceable(data, size);
  const size_t header = placeable ? kPlaceableSize : 0;
  if (!RecordsAreWhole(data + header, size - header))
    return nullptr;
  std::unique_ptr<WmfPicture> picture(new WmfPicture());
  if (placeable) {
    const int64_t width = int64_t{ReadI16(data + 10)} - ReadI16(data + 6);
    const int64_t height = int64_t{ReadI16(data + 12)} - ReadI16(data + 8);
    const int inch = ReadU16(data + 14);
    if (width < 1 || height < 1 || inch < 1)
      return nullptr;
    picture->width_ = static_cast<int>(width);
    picture->height_ = static_cast<int>(height);
    picture->dpiX_ = picture->dpiY_ = inch;
  }

  wmfAPI_Options options = {};
  options.function = wmf_svg_function;
  // Only the converter's own faults stop it; it writes nothing to stderr.
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL |
                              WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  wmfAPI* raw = nullptr;
  if (wmf_api_create(&raw, flags, &options) != wmf_E_None) {
    if (raw)
      wmf_api_destroy(raw);
    return nullptr;
  }
  std::unique_ptr<wmfAPI, ApiCloser> api(raw);
  // The converter reads from writable memory: it gets a copy.
  std::vector<unsigned char> input(data, data + size);
  wmfD_Rect bounds = {};
  if (wmf_mem_open(api.get(), input.data(), static_cast<long>(input.size())) !=
          wmf_E_None ||
      wmf_scan(api.get(), 0, &bounds) != wmf_E_None) {
    return nullptr;
  }
  if (!placeable) {
    // What the records draw, in their units, the far edges inside it.
    float width = bounds.BR.x - bounds.TL.x;
    float height = bounds.BR.y - bounds.TL.y;
    width = std::round(width);
    height = std::round(height);
    if (!(width >= 1 && height >= 1 && width <= kMaxSide &&
          height <= kMaxSide)) {
      return nullptr;
    }
    picture->width_ = static_cast<int>(width);
    picture->height_ = static_cast<int>(height);
    picture->dpiX_ = picture->dpiY_ = kScreenDpi;
  }
  if (picture->width_ > kMaxSide || picture->height_ > kMaxSide)
    return nullptr;
  wmf_svg_t* device = WMF_SVG_GetData(api.get());
  device->out = wmf_stream_create(api.get(), nullptr);
  if (!device->out)
    return nullptr;
  device->bbox = bounds;
  device->width = static_cast<unsigned int>(picture->width_);
  device->height = static_cast<unsigned int>(picture->height_);
  // Bitmaps in the records stay in the SVG rather than in files beside it.
  device->flags |= WMF_SVG_INLINE_IMAGES;
  const bool played = wmf_play(api.get(), 0, &bounds) == wmf_E_None;
  char* svg = nullptr;
  unsigned long length = 0;
  // The text is the session's memory, freed with it.
  wmf_stream_destroy(api.get(), device->out, &svg, &length);
  device->out = nullptr;
  if (!played || !svg || length == 0 ||
      length > static_cast<unsigned long>(INT32_MAX)) {
    return nullptr;
  }
  if (!picture->SetSvg(QByteArray(svg, static_cast<int>(length))))
    return nullptr;
  return picture;
}

WmfPicture::WmfPicture() = default;
WmfPicture::~WmfPicture() = default;

}  // namespace jgdi
