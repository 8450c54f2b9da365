#include "meeting/screenshare/core/desktop_image_painter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/logging.h"
#include "core/jbase/jpeg_codec.h"

namespace ss {

namespace {

// The pixels of one buffer: rows of rect width x 4 bytes from `pixels`,
// `size` bytes in all (possibly fewer than the rectangle needs).
struct DecodedBuffer {
  DesktopRect rect;
  std::vector<uint8_t> decoded;
  const uint8_t* pixels = nullptr;
  size_t size = 0;
};

void DecodeJpeg(const DesktopFrameBuffer& buffer,
                int flag,
                DecodedBuffer* out) {
  const gfx::Size size =
      base::JpegCodec::GetImageSize(buffer.bytes(), buffer.size());
  int width = 0;
  int height = 0;
  // The size is checked before decoding, so a small buffer cannot make the
  // codec allocate a large picture.
  if (size.width() != buffer.rect().width() ||
      size.height() != buffer.rect().height() ||
      !base::JpegCodec::Decode(buffer.bytes(), buffer.size(),
                               flag == DesktopFrame::kPixelOrderBgra
                                   ? base::JpegCodec::FORMAT_BGRA
                                   : base::JpegCodec::FORMAT_RGBA,
                               &out->decoded, &width, &height)) {
    LOG(WARNING) << "Widget::Decode Error";
    out->decoded.clear();
  }
  out->pixels = out->decoded.data();
  out->size = out->decoded.size();
}

}  // namespace

void DesktopImagePainter::Paint(const DesktopFrame& frame) {
  const std::vector<const DesktopFrameTile*> tiles = frame.GetTiles();

  // One decoding per buffer id; a second buffer under an id already seen
  // shares the first one's pixels when it claims the same rectangle.
  std::unordered_map<uint32_t, DecodedBuffer> decoded;
  std::vector<const DecodedBuffer*> sources;
  sources.reserve(tiles.size());
  std::vector<DecodedBuffer> extra;
  extra.reserve(tiles.size());
  for (const DesktopFrameTile* tile : tiles) {
    const DesktopFrameBuffer& buffer = *tile->buffer;
    auto it = decoded.find(buffer.id());
    if (it != decoded.end() && it->second.rect == buffer.rect()) {
      sources.push_back(&it->second);
      continue;
    }
    DecodedBuffer pixels;
    pixels.rect = buffer.rect();
    if (frame.type() == DesktopFrame::kTypeJpeg) {
      DecodeJpeg(buffer, frame.flag(), &pixels);
    } else {
      pixels.pixels = buffer.bytes();
      pixels.size = buffer.size();
    }
    if (it == decoded.end()) {
      auto placed = decoded.emplace(buffer.id(), std::move(pixels)).first;
      sources.push_back(&placed->second);
    } else {
      extra.push_back(std::move(pixels));
      sources.push_back(&extra.back());
    }
  }

  int width = frame.size().width();
  int height = frame.size().height();
  if ((width == 1 && height == 1) || uint64_t{static_cast<uint32_t>(width)} *
                                             static_cast<uint32_t>(height) * 4 >
                                         UINT32_MAX) {
    width = height = 0;
  }
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    image_ = base::CopyOnWriteBuffer();
    if (width_ > 0 && height_ > 0) {
      const uint32_t bytes =
          static_cast<uint32_t>(width_) * static_cast<uint32_t>(height_) * 4;
      image_ = base::CopyOnWriteBuffer(bytes);
      std::memset(image_.data(), 0, bytes);
    }
  }
  if (width_ <= 0 || height_ <= 0)
    return;

  uint8_t* image = image_.data();  // unshares from observers' copies
  const size_t image_row = static_cast<size_t>(width_) * 4;
  for (size_t i = 0; i < tiles.size(); ++i) {
    const DecodedBuffer& source = *sources[i];
    DesktopRect area = tiles[i]->rect;
    area.IntersectWith(source.rect);
    area.IntersectWith(DesktopRect(0, 0, width_, height_));
    if (area.is_empty())
      continue;
    const size_t source_row = static_cast<size_t>(source.rect.width()) * 4;
    const size_t row_bytes = static_cast<size_t>(area.width()) * 4;
    for (int y = area.top(); y < area.bottom(); ++y) {
      uint8_t* target = image + static_cast<size_t>(y) * image_row +
                        static_cast<size_t>(area.left()) * 4;
      const size_t offset =
          static_cast<size_t>(y - source.rect.top()) * source_row +
          static_cast<size_t>(area.left() - source.rect.left()) * 4;
      if (source.pixels && offset + row_bytes <= source.size)
        std::memcpy(target, source.pixels + offset, row_bytes);
      else
        std::memset(target, 0, row_bytes);
    }
  }
}

}  // namespace ss
