#include "meeting/screenshare/core/desktop_frame.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"
#include "gtest/gtest.h"

namespace ss {
namespace {

scoped_refptr<DesktopFrameBuffer> MakeBuffer(uint32_t id,
                                             const DesktopRect& rect,
                                             const std::string& bytes) {
  return base::MakeRefCounted<DesktopFrameBuffer>(
      id, rect,
      base::MakeRefCounted<base::RefCountedBytes>(
          reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

void AddArea(DesktopFrame& frame,
             uint32_t id,
             const DesktopRect& rect,
             const std::string& bytes) {
  frame.AddRect(
      std::make_unique<DesktopFrameTile>(rect, MakeBuffer(id, rect, bytes)));
}

std::vector<uint8_t> Bytes(const base::StreamObject& object) {
  const scoped_refptr<base::RefCountedMemory> memory =
      SerializeToMemory(object);
  return std::vector<uint8_t>(memory->front(),
                              memory->front() + memory->size());
}

// Builds wire bytes field by field, as a peer would send them.
class Wire {
 public:
  Wire& U8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  Wire& U16(uint16_t v) {
    return U8(static_cast<uint8_t>(v >> 8)).U8(v & 0xFF);
  }
  Wire& U32(uint32_t v) {
    return U16(static_cast<uint16_t>(v >> 16)).U16(v & 0xFFFF);
  }
  Wire& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  Wire& Header(uint16_t w, uint16_t h, uint16_t tw, uint16_t th, uint16_t n) {
    return U16(w).U16(h).U16(tw).U16(th).U8(2).U8(1).U16(n);
  }
  Wire& Rect(uint16_t l, uint16_t t, uint16_t r, uint16_t b) {
    return U16(l).U16(t).U16(r).U16(b);
  }
  // An entry carrying its buffer of `length` declared bytes, `actual` of
  // them present.
  Wire& EntryWithData(uint32_t id,
                      uint16_t l,
                      uint16_t t,
                      uint16_t r,
                      uint16_t b,
                      int32_t length,
                      size_t actual) {
    U32(id).Rect(l, t, r, b).U8(1);
    U32(id).U16(0).Rect(l, t, r, b).I32(length);
    for (size_t i = 0; i < actual; ++i)
      U8(static_cast<uint8_t>(i));
    return *this;
  }
  Wire& EntryWithoutData(uint32_t id,
                         uint16_t l,
                         uint16_t t,
                         uint16_t r,
                         uint16_t b) {
    return U32(id).Rect(l, t, r, b).U8(0);
  }
  std::unique_ptr<DesktopFrame> Parse(
      const DesktopSize& max = DesktopSize(8192, 8192)) {
    return ParseDesktopFrame(bytes_.data(), bytes_.size(), max);
  }

 private:
  std::vector<uint8_t> bytes_;
};

// Runs `parse` and answers the byte stream's error text, or "" when it
// succeeded.
template <typename F>
std::string ErrorOf(F parse) {
  try {
    parse();
  } catch (base::ByteStream::Exception* e) {
    std::unique_ptr<base::ByteStream::Exception> owned(e);
    return owned->ToString();
  }
  return "";
}

TEST(DesktopFrameTest, CutsARectangleFromItsOwnCornerSharingOneBuffer) {
  DesktopFrame frame(DesktopSize(1920, 1080), DesktopSize(32, 32),
                     DesktopFrame::kTypeJpeg, 1);
  const std::string payload = "JPEGBYTES";
  AddArea(frame, 77, DesktopRect(10, 0, 110, 40), payload);

  const DesktopRect kExpected[] = {
      {10, 0, 42, 32},  {42, 0, 74, 32},  {74, 0, 106, 32},  {106, 0, 110, 32},
      {10, 32, 42, 40}, {42, 32, 74, 40}, {74, 32, 106, 40}, {106, 32, 110, 40},
  };
  const std::vector<const DesktopFrameTile*> tiles = frame.GetTiles();
  ASSERT_EQ(tiles.size(), std::size(kExpected));
  for (size_t i = 0; i < tiles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tiles[i]->rect, kExpected[i]);
    EXPECT_EQ(tiles[i]->buffer, tiles[0]->buffer);
  }

  // Header 12 bytes, 8 entries of 13, one buffer of 18 + its bytes.
  const std::vector<uint8_t> wire = Bytes(frame);
  EXPECT_EQ(wire.size(), 12u + 8 * 13 + 18 + payload.size());
  const std::string text(wire.begin(), wire.end());
  EXPECT_EQ(text.find(payload), text.rfind(payload));
}

TEST(DesktopFrameTest, MergeReplacesCellsAndKeepsTheFirstFillingOrder) {
  const DesktopSize size(320, 64);
  const DesktopSize tile(32, 32);
  DesktopFrame target(size, tile, DesktopFrame::kTypeJpeg, 1);
  AddArea(target, 1, DesktopRect(64, 0, 96, 32), "two");     // cell 2
  AddArea(target, 2, DesktopRect(160, 0, 192, 32), "five");  // cell 5
  DesktopFrame update(size, tile, DesktopFrame::kTypeJpeg, 1);
  AddArea(update, 3, DesktopRect(160, 0, 192, 32), "new five");

  target.MergeFrom(update);

  EXPECT_EQ(target.order(), (std::vector<int32_t>{2, 5}));
  const std::vector<const DesktopFrameTile*> tiles = target.GetTiles();
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0]->buffer->id(), 1u);
  EXPECT_EQ(tiles[1]->buffer->id(), 3u);
  // Merging shares the buffer rather than copying it.
  EXPECT_EQ(tiles[1]->buffer, update.GetTiles()[0]->buffer);
}

TEST(DesktopFrameTest, TileSizeIsClampedToTheFrameAndWrittenClamped) {
  DesktopFrame frame(DesktopSize(1, 1), DesktopSize(32, 32),
                     DesktopFrame::kTypePlaceholder, 1);
  EXPECT_EQ(frame.tile_size(), DesktopSize(1, 1));
  const std::vector<uint8_t> wire = Bytes(frame);
  ASSERT_GE(wire.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(wire.begin(), wire.begin() + 8),
            (std::vector<uint8_t>{0, 1, 0, 1, 0, 1, 0, 1}));
}

TEST(DesktopFrameTest, EmptyRectanglesAddNothing) {
  const DesktopRect kCases[] = {
      {10, 10, 10, 20}, {10, 10, 5, 20}, {10, 10, 20, 10}, {10, 10, 20, 0}};
  for (const DesktopRect& rect : kCases) {
    DesktopFrame frame(DesktopSize(100, 100), DesktopSize(32, 32),
                       DesktopFrame::kTypeJpeg, 1);
    AddArea(frame, 1, rect, "x");
    EXPECT_EQ(frame.tile_count(), 0u);
  }
}

TEST(DesktopFrameTest, PiecesWithoutACellAreDropped) {
  DesktopFrame frame(DesktopSize(100, 100), DesktopSize(32, 32),
                     DesktopFrame::kTypeJpeg, 1);
  // Only the part from (90, 90) has cells; the pieces beyond are dropped.
  AddArea(frame, 1, DesktopRect(90, 90, 200, 200), "x");
  ASSERT_EQ(frame.tile_count(), 1u);
  EXPECT_EQ(frame.GetTiles()[0]->rect, DesktopRect(90, 90, 122, 122));
  EXPECT_FALSE(frame.PutTile(std::make_unique<DesktopFrameTile>(
      DesktopRect(-1, 0, 5, 5), MakeBuffer(2, DesktopRect(-1, 0, 5, 5), "y"))));
  EXPECT_EQ(frame.tile_count(), 1u);
}

TEST(DesktopFrameTest, ReadsBackWhatItWrote) {
  DesktopFrame frame(DesktopSize(1280, 720), DesktopSize(32, 32),
                     DesktopFrame::kTypeJpeg, 1);
  AddArea(frame, 0xFFFFFFF0u, DesktopRect(0, 0, 1280, 720), "whole");
  AddArea(frame, 0xFFFFFFF1u, DesktopRect(100, 50, 133, 90), "small");
  AddArea(frame, 7, DesktopRect(1279, 719, 1280, 720), "corner");

  const scoped_refptr<base::RefCountedMemory> wire = SerializeToMemory(frame);
  std::unique_ptr<DesktopFrame> read =
      ParseDesktopFrame(wire->front(), wire->size());
  EXPECT_EQ(read->size(), frame.size());
  EXPECT_EQ(read->tile_size(), frame.tile_size());
  EXPECT_EQ(read->type(), frame.type());
  EXPECT_EQ(read->flag(), frame.flag());
  EXPECT_EQ(read->order(), frame.order());
  const std::vector<const DesktopFrameTile*> a = frame.GetTiles();
  const std::vector<const DesktopFrameTile*> b = read->GetTiles();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i]->rect, b[i]->rect);
    EXPECT_EQ(a[i]->buffer->id(), b[i]->buffer->id());
    EXPECT_EQ(a[i]->buffer->rect(), b[i]->buffer->rect());
    EXPECT_TRUE(a[i]->buffer->data()->Equals(b[i]->buffer->data()));
  }
  // Pieces of one buffer still share it after reading.
  EXPECT_EQ(b[0]->buffer, b[1]->buffer);

  std::unique_ptr<DesktopFrame> clone = DesktopFrame::Clone(frame);
  EXPECT_EQ(Bytes(*clone), Bytes(frame));
  EXPECT_NE(clone->GetTiles()[0]->buffer->data(),
            frame.GetTiles()[0]->buffer->data());
}

TEST(DesktopFrameTest, AnEntryNamingABufferNeverSentIsSkipped) {
  std::unique_ptr<DesktopFrame> frame =
      Wire()
          .Header(100, 100, 32, 32, 3)
          .EntryWithoutData(9, 0, 0, 32, 32)
          .EntryWithData(4, 32, 0, 64, 32, 3, 3)
          .EntryWithoutData(4, 64, 0, 96, 32)
          .Parse();
  const std::vector<const DesktopFrameTile*> tiles = frame->GetTiles();
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0]->rect, DesktopRect(32, 0, 64, 32));
  EXPECT_EQ(tiles[1]->rect, DesktopRect(64, 0, 96, 32));
  EXPECT_EQ(tiles[1]->buffer, tiles[0]->buffer);
}

TEST(DesktopFrameTest, RefusesMalformedFrames) {
  struct Case {
    const char* name;
    Wire wire;
    DesktopSize max;
  };
  Case cases[] = {
      {"zero width", Wire().Header(0, 10, 32, 32, 0), {8192, 8192}},
      {"zero height", Wire().Header(10, 0, 32, 32, 0), {8192, 8192}},
      {"zero tile width", Wire().Header(10, 10, 0, 32, 0), {8192, 8192}},
      {"zero tile height", Wire().Header(10, 10, 32, 0, 0), {8192, 8192}},
      {"too wide", Wire().Header(8193, 10, 32, 32, 0), {8192, 8192}},
      {"too high", Wire().Header(10, 8193, 32, 32, 0), {8192, 8192}},
      {"beyond a smaller setting",
       Wire().Header(1920, 1080, 32, 32, 0),
       {1280, 1024}},
      {"too many cells", Wire().Header(8192, 8192, 16, 16, 0), {8192, 8192}},
      {"corner right of the grid",
       Wire()
           .Header(100, 100, 32, 32, 1)
           .EntryWithData(1, 100, 0, 101, 1, 0, 0),
       {8192, 8192}},
      {"corner below the grid",
       Wire()
           .Header(100, 100, 32, 32, 1)
           .EntryWithData(1, 0, 100, 1, 101, 0, 0),
       {8192, 8192}},
      {"piece wider than a tile",
       Wire().Header(100, 100, 32, 32, 1).EntryWithData(1, 0, 0, 33, 32, 0, 0),
       {8192, 8192}},
      {"negative length",
       Wire().Header(100, 100, 32, 32, 1).EntryWithData(1, 0, 0, 32, 32, -1, 0),
       {8192, 8192}},
      {"length beyond the bytes",
       Wire().Header(100, 100, 32, 32, 1).EntryWithData(1, 0, 0, 32, 32, 10, 9),
       {8192, 8192}},
      {"huge length",
       Wire()
           .Header(100, 100, 32, 32, 1)
           .EntryWithData(1, 0, 0, 32, 32, 0x7FFFFFFF, 4),
       {8192, 8192}},
      {"truncated header", Wire().U16(100).U16(100).U16(32), {8192, 8192}},
      {"fewer entries than counted",
       Wire().Header(100, 100, 32, 32, 2).EntryWithData(1, 0, 0, 32, 32, 1, 1),
       {8192, 8192}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(ErrorOf([&] { c.wire.Parse(c.max); }).find("ByteStreamExcept: "),
              std::string::npos);
  }
  // The largest accepted desktop still reads.
  EXPECT_EQ(ErrorOf([] { Wire().Header(8192, 8192, 64, 64, 0).Parse(); }), "");
}

TEST(DesktopFrameTest, TileSizeKeepsTheGridWithinTheTileCount) {
  struct Case {
    DesktopSize size;
    int32_t side;
  } const kCases[] = {
      {{1920, 1080}, 32}, {{1, 1}, 32},        {{8160, 8192}, 32},
      {{8192, 8192}, 64}, {{16384, 8192}, 64}, {{16384, 16384}, 128},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.size.width() << "x" << c.size.height());
    const DesktopSize tile = DesktopFrame::TileSizeFor(c.size);
    EXPECT_EQ(tile, DesktopSize(c.side, c.side));
    DesktopFrame frame(c.size, tile, DesktopFrame::kTypeJpeg, 1);
    EXPECT_LE(frame.columns() * frame.rows(), DesktopFrame::kMaxTileCount);
  }
}

TEST(DesktopFrameTest, WritingMoreThanTheTileCountIsRefused) {
  DesktopFrame frame(DesktopSize(8192, 8192), DesktopSize(32, 32),
                     DesktopFrame::kTypeJpeg, 1);
  AddArea(frame, 1, DesktopRect(0, 0, 8192, 8192), "x");
  ASSERT_EQ(frame.tile_count(), 65536u);
  EXPECT_NE(ErrorOf([&] { Bytes(frame); }), "");
}

}  // namespace
}  // namespace ss
