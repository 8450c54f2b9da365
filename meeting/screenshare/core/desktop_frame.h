// ss::DesktopFrame: one update of a shared desktop. The desktop is divided
// into a grid of tile-sized cells; every changed area is cut into pieces no
// larger than a tile, and each piece is filed in the cell of its top-left
// corner, the newest piece of a cell replacing the older. The order list
// keeps the cells in the order of their first filling, which is the order
// pieces are written, painted and merged in.
//
// Wire form (big-endian): size (2 x u16), tile size (2 x u16), type (byte),
// pixel-order flag (byte), tile count (u16), then per filled cell the buffer
// id (u32), the piece's rectangle (4 x u16), a has-data byte and, with the
// first piece naming a buffer, the buffer itself. The same form serves the
// wire, record files and the copies the client module keeps.
//
// A frame is not synchronised: one thread at a time uses it. Buffers are
// shared by atomic reference counts and may be read on several threads.
#ifndef MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_H_
#define MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ref_counted_memory.h"
#include "core/jbase/stream_object.h"
#include "meeting/screenshare/core/desktop_frame_tile.h"
#include "meeting/screenshare/core/desktop_geometry.h"

namespace ss {

class DesktopFrame : public base::StreamObject {
 public:
  // Frame types.
  static constexpr int kTypePlaceholder = 0;  // one raw 4-byte buffer
  static constexpr int kTypeJpeg = 2;         // other values: raw pixels
  // Pixel-order flag of JPEG frames: decoded pixels are blue, green, red,
  // alpha in memory (other values: red, green, blue, alpha).
  static constexpr int kPixelOrderBgra = 1;
  // The tile count is 16 bits wide.
  static constexpr int kMaxTileCount = 65535;
  // The largest desktop a reader accepts unless told otherwise: each side is
  // a 16-bit field, and the decoder keeps a picture of the whole desktop.
  static constexpr int32_t kDefaultMaxDesktopSide = 8192;

  // Size and tile size 0 x 0, JPEG type, blue-first pixels, no grid: to be
  // filled by reading.
  DesktopFrame();
  DesktopFrame(const DesktopSize& size,
               const DesktopSize& tile_size,
               int type,
               int flag);
  DesktopFrame(const DesktopFrame&) = delete;
  DesktopFrame& operator=(const DesktopFrame&) = delete;
  ~DesktopFrame() override;

  // The smallest power-of-two multiple of 32 x 32 whose grid over `size`
  // has at most kMaxTileCount cells, so that every frame of that desktop
  // can be written.
  static DesktopSize TileSizeFor(const DesktopSize& size);

  const DesktopSize& size() const { return size_; }
  const DesktopSize& tile_size() const { return tile_size_; }
  int type() const { return type_; }
  int flag() const { return flag_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // The number of filled cells.
  size_t tile_count() const { return order_.size(); }
  const std::vector<int32_t>& order() const { return order_; }

  // Stores `size`, clamps the tile size to it, empties the frame and builds
  // an empty grid. A zero side in either gives a frame without cells.
  void SetSizes(const DesktopSize& size, const DesktopSize& tile_size);

  // Cuts `tile`'s rectangle into tile-sized pieces from its own top-left
  // corner, row by row, each sharing `tile`'s buffer, and files them with
  // PutTile. An empty rectangle adds nothing.
  void AddRect(std::unique_ptr<DesktopFrameTile> tile);
  // Files one piece in the cell of its top-left corner. A piece whose corner
  // lies outside the grid has no cell and is dropped: false.
  bool PutTile(std::unique_ptr<DesktopFrameTile> tile);
  // Adds a copy of each of `other`'s pieces, in `other`'s order, through
  // AddRect; the buffers are shared, not copied. Sizes are not compared: the
  // caller merges only updates of one desktop.
  void MergeFrom(const DesktopFrame& other);
  // The filled cells' pieces in the frame's order; the frame keeps them.
  std::vector<const DesktopFrameTile*> GetTiles() const;

  // A deep copy through the wire form: it shares no buffer with `frame`.
  static std::unique_ptr<DesktopFrame> Clone(const DesktopFrame& frame);

  // The largest desktop Read accepts.
  void set_max_desktop_size(const DesktopSize& size) { max_desktop_ = size; }

  // Refuses, with the byte stream's exception: a size or tile size with a
  // zero side, a desktop beyond the maximum, a grid of more than
  // kMaxTileCount cells, a piece larger than a tile or with its corner
  // outside the grid, and every malformed buffer. An entry without data
  // that names a buffer not sent earlier in the frame is skipped.
  void Read(base::ByteStream& stream) override;
  // Throws the byte stream's exception for more than kMaxTileCount pieces.
  void Write(base::ByteStream& stream) const override;

 private:
  DesktopSize size_;
  DesktopSize tile_size_;
  int type_ = kTypeJpeg;
  int flag_ = kPixelOrderBgra;
  int columns_ = 0;
  int rows_ = 0;
  // One entry per cell, row by row; null for an empty cell.
  std::vector<std::unique_ptr<DesktopFrameTile>> grid_;
  std::vector<int32_t> order_;
  DesktopSize max_desktop_{kDefaultMaxDesktopSide, kDefaultMaxDesktopSide};
};

// Writes `object` into a growing memory stream; the bytes as one block.
scoped_refptr<base::RefCountedMemory> SerializeToMemory(
    const base::StreamObject& object);

// Reads a frame from `data`; the byte stream's exception for a malformed
// one (see DesktopFrame::Read).
std::unique_ptr<DesktopFrame> ParseDesktopFrame(
    const uint8_t* data,
    size_t length,
    const DesktopSize& max_desktop =
        DesktopSize(DesktopFrame::kDefaultMaxDesktopSide,
                    DesktopFrame::kDefaultMaxDesktopSide));

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_H_
