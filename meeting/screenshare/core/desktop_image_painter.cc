#include "meeting/screenshare/core/desktop_image_painter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "base/logging.h"
#include "core/jbase/jpeg_codec.h"

namespace ss {

namespace {

// Pieces that name one buffer id and claim one rectangle share one
// decoding: the first such buffer's.
using BufferKey = std::tuple<uint32_t, int32_t, int32_t, int32_t, int32_t>;

BufferKey KeyOf(const DesktopFrameBuffer& buffer) {
  const DesktopRect& r = buffer.rect();
  return {buffer.id(), r.left(), r.top(), r.right(), r.bottom()};
}

bool InsideDesktop(const DesktopRect& r, int64_t width, int64_t height) {
  return !r.is_empty() && r.left() >= 0 && r.top() >= 0 && r.right() <= width &&
         r.bottom() <= height;
}

std::string RectText(const DesktopRect& r) {
  return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) +
         ", " + std::to_string(r.right()) + ", " + std::to_string(r.bottom()) +
         ")";
}

// Copies the part of `piece` that lies in `source` (a buffer's rectangle
// whose pixels are rows of its width x 4 bytes, `size` bytes from `pixels`)
// and in the picture; rows the pixels lack, or all rows without pixels,
// become zeros.
void PaintPiece(uint8_t* image,
                int width,
                int height,
                const DesktopRect& piece,
                const DesktopRect& source,
                const uint8_t* pixels,
                size_t size) {
  DesktopRect area = piece;
  area.IntersectWith(source);
  area.IntersectWith(DesktopRect(0, 0, width, height));
  if (area.is_empty())
    return;
  const size_t image_row = static_cast<size_t>(width) * 4;
  const size_t source_row = static_cast<size_t>(source.width()) * 4;
  const size_t row_bytes = static_cast<size_t>(area.width()) * 4;
  for (int y = area.top(); y < area.bottom(); ++y) {
    uint8_t* target = image + static_cast<size_t>(y) * image_row +
                      static_cast<size_t>(area.left()) * 4;
    const size_t offset = static_cast<size_t>(y - source.top()) * source_row +
                          static_cast<size_t>(area.left() - source.left()) * 4;
    if (pixels && offset + row_bytes <= size)
      std::memcpy(target, pixels + offset, row_bytes);
    else
      std::memset(target, 0, row_bytes);
  }
}

}  // namespace

bool DesktopImagePainter::Admits(const DesktopFrame& frame, std::string* why) {
  const int64_t width = frame.size().width();
  const int64_t height = frame.size().height();
  const std::string desktop =
      std::to_string(width) + " x " + std::to_string(height);
  if (width * height > kMaxDesktopPixels) {
    *why = "a desktop of " + desktop + " pixels";
    return false;
  }
  if (frame.type() != DesktopFrame::kTypeJpeg)
    return true;
  std::set<BufferKey> seen;
  int64_t covered = 0;
  for (const DesktopFrameTile* tile : frame.GetTiles()) {
    const DesktopFrameBuffer& buffer = *tile->buffer;
    if (!seen.insert(KeyOf(buffer)).second || buffer.rect().is_empty())
      continue;
    const DesktopRect& r = buffer.rect();
    if (!InsideDesktop(r, width, height)) {
      *why = "a buffer " + RectText(r) + " outside the " + desktop + " desktop";
      return false;
    }
    covered += int64_t{r.width()} * r.height();
    if (covered > width * height) {
      *why = "buffers covering more than the " + desktop + " desktop";
      return false;
    }
  }
  return true;
}

size_t DesktopImagePainter::held_bytes() const {
  return image_.capacity() + room_.capacity();
}

void DesktopImagePainter::NoteHeld() {
  peak_bytes_ = std::max(peak_bytes_, held_bytes());
}

void DesktopImagePainter::Resize(int width, int height) {
  if (width == width_ && height == height_)
    return;
  width_ = width;
  height_ = height;
  image_ = base::CopyOnWriteBuffer();
  // The room was sized for the old desktop.
  std::vector<uint8_t>().swap(room_);
  if (width_ > 0 && height_ > 0) {
    const uint32_t bytes =
        static_cast<uint32_t>(width_) * static_cast<uint32_t>(height_) * 4;
    image_ = base::CopyOnWriteBuffer(bytes);
    std::memset(image_.data(), 0, bytes);
  }
  NoteHeld();
}

bool DesktopImagePainter::DecodeJpeg(const DesktopFrameBuffer& buffer,
                                     int flag) {
  const DesktopRect& r = buffer.rect();
  // The size is checked before any room is made, so a small buffer cannot
  // make the painter allocate a large picture.
  const gfx::Size size =
      base::JpegCodec::GetImageSize(buffer.bytes(), buffer.size());
  if (size.width() != r.width() || size.height() != r.height())
    return false;
  const size_t bytes = static_cast<size_t>(r.width()) * r.height() * 4;
  if (room_.size() < bytes) {
    // Released first, so the old room and the new are never held together.
    std::vector<uint8_t>().swap(room_);
    room_.resize(bytes);
    NoteHeld();
  }
  if (!base::JpegCodec::DecodeInto(buffer.bytes(), buffer.size(),
                                   flag == DesktopFrame::kPixelOrderBgra
                                       ? base::JpegCodec::FORMAT_BGRA
                                       : base::JpegCodec::FORMAT_RGBA,
                                   r.width(), r.height(), room_.data())) {
    std::vector<uint8_t>().swap(room_);
    return false;
  }
  return true;
}

void DesktopImagePainter::Paint(const DesktopFrame& frame) {
  int width = frame.size().width();
  int height = frame.size().height();
  if ((width == 1 && height == 1) ||
      int64_t{width} * height > kMaxDesktopPixels) {
    width = height = 0;
  }
  Resize(width, height);
  if (width_ <= 0 || height_ <= 0)
    return;

  const std::vector<const DesktopFrameTile*> tiles = frame.GetTiles();
  uint8_t* image = image_.data();  // unshares from observers' copies
  NoteHeld();
  if (frame.type() != DesktopFrame::kTypeJpeg) {
    for (const DesktopFrameTile* tile : tiles) {
      const DesktopFrameBuffer& buffer = *tile->buffer;
      PaintPiece(image, width_, height_, tile->rect, buffer.rect(),
                 buffer.bytes(), buffer.size());
    }
    return;
  }

  // The pieces of each buffer, buffers in the order of their first piece.
  std::map<BufferKey, size_t> group_of;
  std::vector<std::vector<size_t>> groups;
  for (size_t i = 0; i < tiles.size(); ++i) {
    const auto placed =
        group_of.emplace(KeyOf(*tiles[i]->buffer), groups.size());
    if (placed.second)
      groups.emplace_back();
    groups[placed.first->second].push_back(i);
  }
  size_t failed = 0;
  for (const std::vector<size_t>& group : groups) {
    const DesktopFrameBuffer& buffer = *tiles[group.front()]->buffer;
    const DesktopRect& source = buffer.rect();
    const bool decoded = InsideDesktop(source, width_, height_) &&
                         DecodeJpeg(buffer, frame.flag());
    failed += !decoded;
    const size_t bytes =
        decoded ? static_cast<size_t>(source.width()) * source.height() * 4 : 0;
    for (size_t i : group) {
      PaintPiece(image, width_, height_, tiles[i]->rect, source,
                 decoded ? room_.data() : nullptr, bytes);
    }
  }
  if (failed > 0)
    LOG(WARNING) << "Widget::Decode Error: " << failed << " of "
                 << groups.size() << " buffers painted black";
}

}  // namespace ss
