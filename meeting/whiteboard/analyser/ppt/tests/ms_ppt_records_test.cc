/*
 * Checks the bytes that shapes and slides serialize to against the bytes written by the storage
 * records themselves. Each test builds an object, serializes it into a sized buffer, and builds
 * the expected bytes separately through a stream. Comparing whole buffers catches a field that is
 * missing, moved or of another width. The effect test stands apart and looks only at which codes
 * are accepted.
 */
#include <cstdint>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/analyser/ppt/ms_ppt_shape.h"
#include "meeting/whiteboard/analyser/ppt/ms_ppt_slide.h"
#include "meeting/whiteboard/common/wb_ppt_shape_storage.h"

namespace wb {
namespace {

// The buffer is seven bytes larger than needed and filled with 0xEE. Serialize takes the capacity
// in |length| and must hand back the length used; if it left the value alone, the extra bytes
// would stay and the comparison would fail.
std::vector<uint8_t> Serialized(const MsPptShape& shape) {
  std::vector<uint8_t> buffer(shape.SerializedSize() + 7, 0xEE);
  size_t length = buffer.size();
  EXPECT_TRUE(shape.Serialize(buffer.data(), &length));
  buffer.resize(length);
  return buffer;
}

// What |write| puts into a stream over a block large enough for it.
template <typename Writer>
std::vector<uint8_t> Written(Writer write) {
  // The block is cut to the stream's position afterwards, so a record has to fit in 4096 bytes.
  std::vector<uint8_t> block(4096);
  base::ByteStream stream(block.data(), block.size(), false);
  write(stream);
  block.resize(stream.position());
  return block;
}

// For a storage argument this overload wins over the template, as a plain function does on an
// equal match. The lambda inside can only go to the template, so the call doesn't recurse.
std::vector<uint8_t> Written(const WBPptShapeStorage& storage) {
  return Written([&](base::ByteStream& s) { storage.Write(s); });
}

// Every field gets a value of its own kind, and the fractions are exact in binary, so floats
// compare without rounding. The seven image bytes are what the read-back test expects as
// imageLength.
void Fill(MsPptShape* shape) {
  WBPptShapeStorage& s = *shape->storage;
  s.imageFormat = 2;
  s.effect = 3329;
  s.order = 4;
  s.mode = 3;
  s.attribute = 2;
  s.value = 1.5f;
  s.left = 10.25f;
  s.top = 20.5f;
  s.right = 300.75f;
  s.bottom = 400.0f;
  s.imageBytes = {0x89, 'P', 'N', 'G', 1, 2, 3};
}

TEST(MsPptShapeTest, SerializeWritesTheStoragesRecord) {
  struct Case {
    const char* name;
    bool paragraphs;
    bool characters;
  } const cases[] = {
      {"no lists", false, false},
      {"paragraphs", true, false},
      {"characters", false, true},
      {"both", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MsPptShape shape;
    Fill(&shape);
    // Copied before the lists are added. The shape's own storage keeps its flags and points as
    // they are, so Serialize has to derive both from the lists, while the copy gets them by hand.
    WBPptShapeStorage expected = *shape.storage;
    if (c.paragraphs) {
      shape.paragraphs = std::make_unique<ShapeRectList>();
      shape.paragraphs->rects = {{1, 2, 3, 4}, {5, 6, 7, 8}};
      expected.flags |= WBPptShapeStorage::kFirstPoints;
      expected.firstPoints = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    }
    if (c.characters) {
      shape.characters = std::make_unique<ShapeRectList>();
      shape.characters->rects = {{9, 10, 11, 12}};
      expected.flags |= WBPptShapeStorage::kSecondPoints;
      expected.secondPoints = {{9, 10, 11, 12}};
    }
    const std::vector<uint8_t> bytes = Serialized(shape);
    EXPECT_EQ(Written(expected), bytes);
    // The announced size must equal the written one, since callers allocate by it.
    EXPECT_EQ(shape.SerializedSize(), bytes.size());
    // Read back by the renderer's reader: boxes travel left, right, top,
    // bottom and come back in place.
    base::ByteStream stream(bytes.data(), bytes.size());
    WBPptShapeStorage read;
    read.Read(stream, 0);
    EXPECT_EQ(expected.flags, read.flags);
    EXPECT_EQ(expected.firstPoints, read.firstPoints);
    EXPECT_EQ(expected.secondPoints, read.secondPoints);
    EXPECT_EQ(7u, read.imageLength);
    // Too small a buffer writes nothing.
    std::vector<uint8_t> small(bytes.size() - 1);
    size_t length = small.size();
    EXPECT_FALSE(shape.Serialize(small.data(), &length));
  }
}

// The codes come mostly as the ends of runs with the values just outside: 1281 and 1288 are
// accepted, 1280 and 1289 refused. Values inside a run, such as 1284, are not tried, so a gap
// there would go unnoticed.
TEST(MsPptShapeTest, SupportedEffectsAndTheirNeighbours) {
  const int supported[] = {-2,   1,    26,   28,   30,   32,   33,   35,   36,
                           38,   43,   46,   47,   49,   50,   51,   53,   257,
                           258,  513,  769,  770,  1025, 1026, 1281, 1288, 1537,
                           1793, 2049, 2056, 2305, 2306, 2561, 2568, 2817, 2820,
                           3073, 3074, 3329, 3357, 3585, 3588, 3841, 3861};
  const int unsupported[] = {
      -3,   -1,   0,    27,   29,   31,   34,   37,   39,   42,   44,   45,
      48,   52,   54,   256,  259,  512,  514,  768,  771,  1024, 1027, 1280,
      1289, 1536, 1538, 1792, 1794, 2048, 2057, 2304, 2307, 2560, 2569, 2816,
      2821, 3072, 3075, 3328, 3358, 3584, 3589, 3840, 3862};
  for (int code : supported)
    EXPECT_TRUE(MsPptShape::IsSupportedEffect(code)) << code;
  for (int code : unsupported)
    EXPECT_FALSE(MsPptShape::IsSupportedEffect(code)) << code;
}

TEST(MsPptSlideTest, SerializeWritesShapesThenTheSlideRecord) {
  MsPptSlide slide;
  slide.info.transition = 1281;
  slide.info.imageKind = MsPptSlide::kPngPicture;
  slide.info.bytes = {1, 2, 3, 4, 5};
  slide.shapes.push_back(std::make_unique<MsPptShape>());
  Fill(slide.shapes.back().get());
  std::vector<uint8_t> buffer(slide.BufferCapacity(), 0);
  size_t length = buffer.size();
  ASSERT_TRUE(slide.Serialize(buffer.data(), &length));
  // Must hold before the comparison below, which takes |length| bytes from the buffer. The
  // capacity may be larger than what is used.
  ASSERT_LE(length, buffer.size());

  WBPptSlideRecord record;
  record.effect = 1281;
  // The picture kind travels as the record's value: kPngPicture is expected as 2.
  record.value = 2;
  record.bytes = {1, 2, 3, 4, 5};
  // The layout is the number of shapes, here 1, then the shapes, then the slide's own record.
  const std::vector<uint8_t> expected = Written([&](base::ByteStream& s) {
    s.WriteUInt32(1);
    slide.shapes[0]->storage->Write(s);
    record.Write(s);
  });
  EXPECT_EQ(expected,
            std::vector<uint8_t>(buffer.begin(), buffer.begin() + length));
  // The slide's buffer is too small by a byte.
  size_t short_length = length - 1;
  EXPECT_FALSE(slide.Serialize(buffer.data(), &short_length));
}

}  // namespace
}  // namespace wb
