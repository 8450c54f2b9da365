/*
 * Keeps the changed pieces of a desktop in a grid of cells and converts them to and from bytes.
 * SetSizes builds the grid and must come before any piece is added; AddRect cuts areas and PutTile
 * files the pieces, while Read files its entries directly through PutTile. grid_ owns the pieces
 * and order_ lists the filled cells, so the two must change together. Pieces cut from one area
 * share its buffer, which Write therefore stores once and Read links up again by id.
 */
#include "meeting/screenshare/core/desktop_frame.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/memory_stream.h"

namespace ss {

namespace {

constexpr int32_t kBaseTileSide = 32;

// Rounds up so that a partial tile at the edge gets a cell: 1080 / 32 gives 34, not 33.
int64_t CeilDiv(int64_t value, int64_t divisor) {
  return (value + divisor - 1) / divisor;
}

int64_t CellCount(const DesktopSize& size, int64_t tile_side) {
  return CeilDiv(size.width(), tile_side) * CeilDiv(size.height(), tile_side);
}

}  // namespace

DesktopFrame::DesktopFrame() = default;

DesktopFrame::DesktopFrame(const DesktopSize& size,
                           const DesktopSize& tile_size,
                           int type,
                           int flag)
    : type_(type), flag_(flag) {
  SetSizes(size, tile_size);
}

DesktopFrame::~DesktopFrame() = default;

// An 8192 x 8192 desktop has 256 x 256 = 65536 cells at side 32, one too many, so the side becomes
// 64 and the count 16384.
DesktopSize DesktopFrame::TileSizeFor(const DesktopSize& size) {
  int32_t side = kBaseTileSide;
  if (!size.is_empty()) {
    while (CellCount(size, side) > kMaxTileCount)
      side *= 2;
  }
  return DesktopSize(side, side);
}

void DesktopFrame::SetSizes(const DesktopSize& size,
                            const DesktopSize& tile_size) {
  size_ = size;
  // A 20 x 10 desktop with 32 x 32 tiles gets a 20 x 10 tile and a single cell.
  tile_size_.set(std::min(tile_size.width(), size.width()),
                 std::min(tile_size.height(), size.height()));
  grid_.clear();
  order_.clear();
  columns_ = 0;
  rows_ = 0;
  // Leaves grid_ empty, which AddRect and PutTile test before they divide by the tile size.
  if (size_.is_empty() || tile_size_.is_empty())
    return;
  columns_ = static_cast<int>(CeilDiv(size_.width(), tile_size_.width()));
  rows_ = static_cast<int>(CeilDiv(size_.height(), tile_size_.height()));
  grid_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
}

void DesktopFrame::AddRect(std::unique_ptr<DesktopFrameTile> tile) {
  const DesktopRect& r = tile->rect;
  const int64_t width = int64_t{r.right()} - r.left();
  const int64_t height = int64_t{r.bottom()} - r.top();
  if (width <= 0 || height <= 0 || grid_.empty() || !tile->buffer)
    return;
  const int64_t tw = tile_size_.width();
  const int64_t th = tile_size_.height();
  const int64_t full_columns = (width - 1) / tw;
  // Gives 1 to tw, never 0. With tw 32, width 70 gives two full columns and a last one of 6, while
  // width 64 gives one full column and a last one of 32.
  const int64_t last_width = (width - 1) % tw + 1;
  const int64_t full_rows = (height - 1) / th;
  const int64_t last_height = (height - 1) % th + 1;
  for (int64_t row = 0; row <= full_rows; ++row) {
    const int64_t top = r.top() + row * th;
    // Pieces further down or right have no cell either.
    if (top >= size_.height())
      break;
    const int64_t piece_height = row < full_rows ? th : last_height;
    for (int64_t column = 0; column <= full_columns; ++column) {
      // Pieces follow the rectangle, not the grid lines: left 10 and width 40 with 32-wide tiles
      // give 10 to 42 and 42 to 50, filed in columns 0 and 1. A negative left does not end the
      // loop, since later pieces may still start inside; PutTile drops those that do not.
      const int64_t left = r.left() + column * tw;
      if (left >= size_.width())
        break;
      const int64_t piece_width = column < full_columns ? tw : last_width;
      PutTile(std::make_unique<DesktopFrameTile>(
          DesktopRect(static_cast<int32_t>(left), static_cast<int32_t>(top),
                      static_cast<int32_t>(left + piece_width),
                      static_cast<int32_t>(top + piece_height)),
          tile->buffer));
    }
  }
}

// Only the corner is checked, so a stored piece may reach past the desktop's right or bottom edge.
bool DesktopFrame::PutTile(std::unique_ptr<DesktopFrameTile> tile) {
  const DesktopRect& r = tile->rect;
  if (!tile->buffer || grid_.empty() || r.left() < 0 || r.top() < 0 ||
      r.left() >= size_.width() || r.top() >= size_.height()) {
    return false;
  }
  const int32_t cell = (r.top() / tile_size_.height()) * columns_ +
                       r.left() / tile_size_.width();
  std::unique_ptr<DesktopFrameTile>& slot = grid_[static_cast<size_t>(cell)];
  // A cell enters order_ on its first filling only, so a replacement keeps the old position and no
  // cell is listed twice.
  if (!slot)
    order_.push_back(cell);
  slot = std::move(tile);
  return true;
}

// Passing through AddRect cuts the pieces again when this frame's tiles are smaller than those of
// the other frame.
void DesktopFrame::MergeFrom(const DesktopFrame& other) {
  for (const DesktopFrameTile* tile : other.GetTiles())
    AddRect(std::make_unique<DesktopFrameTile>(tile->rect, tile->buffer));
}

// The pointers hold until their cell is refilled, SetSizes is called or the frame is destroyed.
std::vector<const DesktopFrameTile*> DesktopFrame::GetTiles() const {
  std::vector<const DesktopFrameTile*> tiles;
  tiles.reserve(order_.size());
  for (int32_t cell : order_)
    tiles.push_back(grid_[static_cast<size_t>(cell)].get());
  return tiles;
}

std::unique_ptr<DesktopFrame> DesktopFrame::Clone(const DesktopFrame& frame) {
  const scoped_refptr<base::RefCountedMemory> bytes = SerializeToMemory(frame);
  // The limit is raised to the frame's own size, so a desktop wider or higher than the default
  // maximum is not refused when read back.
  return ParseDesktopFrame(
      bytes->front(), bytes->size(),
      DesktopSize(std::max(frame.size().width(), kDefaultMaxDesktopSide),
                  std::max(frame.size().height(), kDefaultMaxDesktopSide)));
}

void DesktopFrame::Read(base::ByteStream& stream) {
  DesktopSize size;
  DesktopSize tile_size;
  size.Read(stream);
  tile_size.Read(stream);
  const int type = stream.ReadUInt8();
  const int flag = stream.ReadUInt8();
  if (size.is_empty() || tile_size.is_empty()) {
    throw new base::ByteStream::Exception(
        "DesktopFrame", "size %dx%d, tile size %dx%d", size.width(),
        size.height(), tile_size.width(), tile_size.height());
  }
  if (size.width() > max_desktop_.width() ||
      size.height() > max_desktop_.height()) {
    throw new base::ByteStream::Exception(
        "DesktopFrame", "desktop %dx%d beyond %dx%d", size.width(),
        size.height(), max_desktop_.width(), max_desktop_.height());
  }
  // Members change only from here on, so a frame refused for its sizes keeps its earlier content;
  // later failures leave it partly filled.
  type_ = type;
  flag_ = flag;
  SetSizes(size, tile_size);
  // Counted after SetSizes because clamping the tile size can change the number of cells.
  if (grid_.size() > static_cast<size_t>(kMaxTileCount)) {
    throw new base::ByteStream::Exception("DesktopFrame", "%zu cells",
                                          grid_.size());
  }

  const int count = stream.ReadUInt16();
  // Ids are matched within this one call only. If an id arrives with data twice, emplace keeps the
  // first buffer for later references, while the second entry still uses its own.
  std::unordered_map<uint32_t, scoped_refptr<DesktopFrameBuffer>> sent;
  for (int i = 0; i < count; ++i) {
    const uint32_t id = stream.ReadUInt32();
    DesktopRect rect;
    rect.Read(stream);
    const bool has_data = stream.ReadUInt8() != 0;
    scoped_refptr<DesktopFrameBuffer> buffer;
    if (has_data) {
      buffer = base::MakeRefCounted<DesktopFrameBuffer>();
      buffer->Read(stream);
      sent.emplace(id, buffer);
    } else {
      auto it = sent.find(id);
      if (it == sent.end())
        continue;
      buffer = it->second;
    }
    // Skipped only after the buffer was read and recorded, so the stream stands at the next entry
    // and later entries can still name that buffer.
    if (rect.is_empty())
      continue;
    // A writer cuts pieces to the tile size, so each entry is one piece.
    if (rect.width() > tile_size_.width() ||
        rect.height() > tile_size_.height() || rect.left() >= size_.width() ||
        rect.top() >= size_.height()) {
      throw new base::ByteStream::Exception(
          "DesktopFrame", "piece (%d, %d, %d, %d) outside the %dx%d grid",
          rect.left(), rect.top(), rect.right(), rect.bottom(), size_.width(),
          size_.height());
    }
    PutTile(std::make_unique<DesktopFrameTile>(rect, std::move(buffer)));
  }
}

void DesktopFrame::Write(base::ByteStream& stream) const {
  // Checked before the first byte is written: the count field is 16 bits, and 65536 would be
  // stored as 0.
  if (order_.size() > static_cast<size_t>(kMaxTileCount)) {
    throw new base::ByteStream::Exception("DesktopFrame", "%zu pieces",
                                          order_.size());
  }
  size_.Write(stream);
  tile_size_.Write(stream);
  stream.WriteUInt8(static_cast<uint8_t>(type_));
  stream.WriteUInt8(static_cast<uint8_t>(flag_));
  stream.WriteUInt16(static_cast<uint16_t>(order_.size()));
  std::unordered_set<uint32_t> written;
  for (const DesktopFrameTile* tile : GetTiles()) {
    const uint32_t id = tile->buffer->id();
    stream.WriteUInt32(id);
    tile->rect.Write(stream);
    // True for the first piece naming this buffer, so its data always precedes the entries that
    // only refer to it, as Read requires.
    const bool first = written.insert(id).second;
    stream.WriteUInt8(first ? 1 : 0);
    if (first)
      tile->buffer->Write(stream);
  }
}

scoped_refptr<base::RefCountedMemory> SerializeToMemory(
    const base::StreamObject& object) {
  base::MemoryStream stream;
  object.Write(stream);
  return base::MakeRefCounted<base::RefCountedBytes>(stream.buffer(),
                                                     stream.size());
}

std::unique_ptr<DesktopFrame> ParseDesktopFrame(
    const uint8_t* data,
    size_t length,
    const DesktopSize& max_desktop) {
  auto frame = std::make_unique<DesktopFrame>();
  // Must precede Read, which checks the desktop against this limit.
  frame->set_max_desktop_size(max_desktop);
  base::ByteStream stream(data, length);
  frame->Read(stream);
  return frame;
}

}  // namespace ss
