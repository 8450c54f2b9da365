// The item classes and the item record: known bytes, round trips of every
// type, normalisations on parse, refusals of short and inconsistent
// records, geometry and drawing attributes.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/ref_counted_memory.h"
#include "core/jbase/byte_stream.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_item_factory.h"
#include "meeting/whiteboard/common/wb_item_payload.h"
#include "meeting/whiteboard/common/wb_item_shapes.h"

namespace wb {
namespace {

using test::BlockOf;
using test::FromHex;
using test::RecordOf;
using test::ToHex;

// The 40-byte head of a new item of `type` (two hex digits).
std::string NewHead(const std::string& type, const std::string& content) {
  // Big-endian fields: the type as four bytes, one content byte, id number -1, three zero lengths
  // for the empty owner, modifier and previous modifier, version 1, previous version 0, 16 bytes
  // of corners and four more zero bytes. 4+1+4+3+4+4+16+4 gives 40.
  return "000000" + type + content + "FFFFFFFF" + "000000" + "00000001" +
         "00000000" + "00000000000000000000000000000000" + "00000000";
}

// Parses `bytes` with a new item of the record's type; answers the count
// consumed, or -1 when the stream refused the record.
int64_t ParseInto(const std::vector<uint8_t>& bytes,
                  std::unique_ptr<WBItemImpl>& item,
                  uint32_t type) {
  // The item is replaced on each call and handed back even when parsing fails, so a test can look
  // at what a refused record left in it.
  item = WBItemFactoryClient().Create(type);
  try {
    return item->Parse(BlockOf(bytes), 0);
  } catch (base::ByteStream::Exception* e) {
    // Streams throw a pointer to a heap object; it has to be deleted here or each refusal in the
    // loops below would leak one.
    delete e;
    return -1;
  }
}

// Pins the record format of untouched items. The defaults are part of it: a new line has pen width
// 1.0, which is 3F800000, and pen style 1, while a new image has both formats at -1.
TEST(WBItemRecordTest, NewItemsHaveKnownBytes) {
  struct Case {
    uint32_t type;
    std::string hex;
    int kind;
  } const kCases[] = {
      {0,
       NewHead("00", "00") + "00000000"
                             "3F800000"
                             "00000001"
                             "00000000",
       1},
      {1,
       NewHead("01", "00") + "00000000"
                             "3F800000"
                             "00000001"
                             "00000000",
       1},
      {3,
       NewHead("03", "00") + "00000000"
                             "3F800000"
                             "00000001"
                             "00000000"
                             "00000000",
       1},
      {8,
       NewHead("08", "00") + "00000000"
                             "00000000"
                             "00000001"
                             "00"
                             "FFFFFFFF"
                             "00000000"
                             "00000000"
                             "00",
       1},
      {10,
       NewHead("0A", "01") + "FFFFFFFF"
                             "FFFFFFFF"
                             "00000000"
                             "00000000"
                             "00000000"
                             "0000000000000000"
                             "0000000000000000",
       2},
      {12,
       NewHead("0C", "01") + "FFFFFFFF"
                             "00000000"
                             "0000000000000000"
                             "0000000000000000",
       2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<WBItemImpl> item = WBItemFactoryClient().Create(c.type);
    WBItemRecordChain chain = item->Serialize();
    EXPECT_EQ(c.kind, chain.kind);
    // Both sides go through ToHex, so a mismatch prints as readable hex.
    EXPECT_EQ(ToHex(FromHex(c.hex)), ToHex(chain.Flatten()));
    // The size the chain states has to agree with the bytes it flattens to.
    EXPECT_EQ(chain.TotalSize(), static_cast<int64_t>(FromHex(c.hex).size()));
  }
  // 40 bytes of head plus four 4-byte fields: pen colour, pen width, pen style and arrow type.
  EXPECT_EQ(56u, RecordOf(WBItemLine()).size());
}

// A head with id (0x01020304, "o"), modifier "m", previous "p", versions 5
// and 4 and the given corners (hex) and content flag.
std::string Head(const std::string& type,
                 const std::string& content,
                 const std::string& corners) {
  // Each one-letter string is a length byte and the letter, "016F" being 1 and "o". This head is
  // therefore 43 bytes long, three more than the head of a new item, and fixed offsets based on 40
  // do not fit it.
  return "000000" + type + content +
         "01020304"
         "016F"
         "016D"
         "0170"
         "00000005"
         "00000004" +
         corners + "00000000";
}

// Gives each field a value of its own, so that two fields written in swapped order cannot cancel
// out. The same setters run on all the types, and the expected bytes show which of them a type
// takes up.
TEST(WBItemRecordTest, EveryFieldLandsInItsPlace) {
  WBItemKey key;
  key.id = WBID(0x01020304, "o");
  key.modifier = "m";
  key.previousModifier = "p";
  key.version = 5;
  key.previousVersion = 4;
  WBItemDrawConfig config;
  config.penColor = 0x11223344;
  config.penWidth = 2.0f;
  config.penStyle = 3;
  config.brushColor = 0x55667788;
  config.brushStyle = 9;
  config.arrowType = 2;
  AnalysedPage page;
  page.pixelWidth = 640;
  page.pixelHeight = 480;
  page.x = 1;
  page.y = 2;
  page.width = 3;
  page.height = 4;
  page.primaryFormat = 2;
  page.secondaryFormat = 5;
  page.primaryData = BlockOf({0xAB});
  page.secondaryData = BlockOf({0xCD});
  // The two corners as passed to SetCorners(), (1, 2) and (3, 4). Types 0 and 7 keep them as they
  // are.
  const std::string corners =
      "00000001"
      "00000002"
      "00000003"
      "00000004";
  // For types 10 and 11 the page decides the corners: start (1, 2), end (1+3, 2+4) = (4, 6).
  const std::string placed =
      "00000001"
      "00000002"
      "00000004"
      "00000006";
  // The width is a 32-bit float; 2.0 is 40000000.
  const std::string pen =
      "11223344"
      "40000000"
      "00000003";
  // Each payload is a 4-byte length, four zero bytes and then the data, with the primary ahead of
  // the secondary.
  const std::string payloads =
      "0000000100000000AB"
      "0000000100000000CD";
  // The curve, type 1, takes its corners from its points, (7, 8) and (9, 10), and repeats these
  // after the count 2. Type 10 stores both formats and the size 640 by 480 as 280 and 1E0 in hex;
  // type 11 stores only the secondary format.
  struct Case {
    uint32_t type;
    std::string hex;
  } const kCases[] = {
      {0, Head("00", "00", corners) + pen + "00000002"},
      {7, Head("07", "00", corners) + pen +
              "55667788"
              "00000009"},
      {1, Head("01", "00",
               "00000007"
               "00000008"
               "00000009"
               "0000000A") +
              pen +
              "00000002"
              "00000007"
              "00000008"
              "00000009"
              "0000000A"},
      {10, Head("0A", "01", placed) +
               "00000002"
               "00000005"
               "00000280"
               "000001E0"
               "00000000" +
               payloads},
      {11, Head("0B", "01", placed) +
               "00000005"
               "00000000" +
               payloads},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    std::unique_ptr<WBItemImpl> item = WBItemFactoryClient().Create(c.type);
    item->SetKey(key);
    // The answers are ignored on purpose: a curve without points refuses corners and a line
    // refuses a payload, and a refused call must leave no trace in the bytes.
    item->SetCorners({1, 2}, {3, 4});
    item->SetDrawConfig(0x3F, config);
    item->SetPoints({{7, 8}, {9, 10}});
    // Comes after SetCorners() because the expected `placed` corners are those the page puts over
    // the earlier ones.
    item->SetPayload(page, true);
    const std::vector<uint8_t> bytes = RecordOf(*item);
    EXPECT_EQ(ToHex(FromHex(c.hex)), ToHex(bytes));
    std::unique_ptr<WBItemImpl> copy = WBItemFactoryClient().Create(c.type);
    // Parse() answers the number of bytes used, so equality shows that it read to the end of the
    // record and no further.
    EXPECT_EQ(bytes.size(), copy->Parse(BlockOf(bytes), 0));
    EXPECT_EQ(item->GetDrawConfig(), copy->GetDrawConfig());
    EXPECT_EQ(item->GetBounds(), copy->GetBounds());
    EXPECT_EQ(item->GetImageSize(), copy->GetImageSize());
    EXPECT_EQ(item->GetFormat(), copy->GetFormat());
  }
}

TEST(WBItemRecordTest, EveryTypeRoundTrips) {
  for (uint32_t type = 0; type <= 13; ++type) {
    for (bool content : {false, true}) {
      SCOPED_TRACE(testing::Message() << type << " content " << content);
      std::unique_ptr<WBItemImpl> item = test::MakeSampleItem(type, 3, content);
      const std::vector<uint8_t> bytes = RecordOf(*item);
      // A record inside a larger block, after other bytes.
      std::vector<uint8_t> padded(5 + bytes.size() + 1, 0xEE);
      // Five bytes of 0xEE stand before the record and one 0x99 after it. A parser that read from
      // the start of the block, or ran one byte over, would show up in the fields or in the count.
      std::copy(bytes.begin(), bytes.end(), padded.begin() + 5);
      padded.back() = 0x99;
      std::unique_ptr<WBItemImpl> copy = WBItemFactoryClient().Create(type);
      // The answer is the length of the record, not the position in the block: it stays
      // bytes.size() although reading began at 5.
      EXPECT_EQ(bytes.size(), copy->Parse(BlockOf(padded), 5));
      // Serialising the copy again catches fields that have no getter compared below.
      EXPECT_EQ(ToHex(bytes), ToHex(RecordOf(*copy)));
      EXPECT_EQ(item->GetKey(), copy->GetKey());
      EXPECT_EQ(item->GetDrawConfig(), copy->GetDrawConfig());
      EXPECT_EQ(item->GetPoints(), copy->GetPoints());
      EXPECT_EQ(item->GetText(), copy->GetText());
      EXPECT_EQ(content, copy->IsContent());
      EXPECT_EQ(type, copy->GetType());
    }
  }
}

TEST(WBItemRecordTest, EveryShortRecordIsRefused) {
  for (uint32_t type = 0; type <= 13; ++type) {
    SCOPED_TRACE(type);
    const std::vector<uint8_t> bytes =
        RecordOf(*test::MakeSampleItem(type, 1, true, 5));
    std::unique_ptr<WBItemImpl> item;
    for (size_t length = 0; length < bytes.size(); ++length) {
      // Each proper prefix is tried, from the empty one to the one lacking a single byte, so a cut
      // falls inside every field at some length.
      std::vector<uint8_t> part(bytes.begin(), bytes.begin() + length);
      ASSERT_EQ(-1, ParseInto(part, item, type)) << length;
    }
    // The uncut record is accepted, which shows that the refusals above came from the length and
    // not from the sample itself.
    EXPECT_EQ(static_cast<int64_t>(bytes.size()), ParseInto(bytes, item, type));
  }
}

// Writes a u32 at `offset` of `bytes`.
void Put(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  // Overwrites in place and does not grow the vector, so four bytes must exist from `offset` on.
  base::ByteStream::WriteUInt32At(bytes.data(), offset, value);
}

// Offsets in the record of a new image: the image block follows the 40-byte
// head, then the two payload headers.
constexpr size_t kImageBlock = 40;
// The image block is five 4-byte fields, beginning with primary format, secondary format and
// width. 40 + 20 puts the primary payload's length at 60.
constexpr size_t kPrimaryLength = kImageBlock + 20;

// Out-of-range values are replaced, not refused: Parse() still uses the whole record. A caller
// therefore cannot learn from the answer that a field was changed.
TEST(WBItemRecordTest, ParseNormalisesFieldsOutsideTheirRange) {
  // A new image has both formats at -1 and width 0, so a row departs from these defaults only in
  // the column it is about. The limits are asymmetric: 0 is kept as a secondary format and 10 is
  // not, while a width of -5 becomes 0.
  struct Case {
    const char* name;
    size_t offset;
    uint32_t value;
    int32_t format;
    int32_t secondary_format;
    int32_t width;
    uint32_t type;
  } const kCases[] = {
      {"primary format 9 kept", kImageBlock, 9, 9, -1, 0, 10},
      {"primary format 12", kImageBlock, 12, -1, -1, 0, 10},
      {"primary format -1", kImageBlock, 0xFFFFFFFF, -1, -1, 0, 10},
      {"secondary format -1", kImageBlock + 4, 0xFFFFFFFF, -1, -1, 0, 10},
      {"secondary format 10", kImageBlock + 4, 10, -1, -1, 0, 10},
      {"secondary format 0", kImageBlock + 4, 0, -1, 0, 0, 10},
      {"negative width", kImageBlock + 8, static_cast<uint32_t>(-5), -1, -1, 0,
       10},
      {"width kept", kImageBlock + 8, 77, -1, -1, 77, 10},
      {"type above 13", 0, 20, -1, -1, 0, static_cast<uint32_t>(-1)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = RecordOf(WBItemImage(true));
    Put(bytes, c.offset, c.value);
    std::unique_ptr<WBItemImpl> item = std::make_unique<WBItemImage>(true);
    // In the last row the record claims type 20. The image still parses it with its own layout,
    // and afterwards GetType() answers -1 as an unsigned number.
    ASSERT_EQ(bytes.size(), item->Parse(BlockOf(bytes), 0));
    const WBItemPayloadInfo info = item->GetPayloadInfo();
    EXPECT_EQ(c.format, info.primaryFormat);
    EXPECT_EQ(c.secondary_format, info.secondaryFormat);
    EXPECT_EQ(c.width, info.width);
    EXPECT_EQ(c.type, item->GetType());
  }
}

TEST(WBItemRecordTest, EmptyPayloadsStillCarryTheirHeaders) {
  WBItemImage image(true);
  AnalysedPage page;
  page.primaryData = BlockOf({1, 2, 3});
  page.secondaryData = BlockOf({4});
  // With false the page's secondary data is left out although the page has some, yet the record
  // keeps the 8-byte header with length 0. A reader that skipped it would misplace whatever
  // follows.
  image.SetPayload(page, false);
  const std::vector<uint8_t> bytes = RecordOf(image);
  // Head 40, image block 20, primary header 8 and data 3, secondary header 8: 79 bytes.
  ASSERT_EQ(40u + 20 + 8 + 3 + 8, bytes.size());
  EXPECT_EQ(
      "0000000300000000010203"
      "0000000000000000",
      ToHex(std::vector<uint8_t>(bytes.begin() + 60, bytes.end())));
  WBItemImage copy(true);
  EXPECT_EQ(bytes.size(), copy.Parse(BlockOf(bytes), 0));
  EXPECT_FALSE(copy.secondary_data());
  ASSERT_TRUE(copy.primary_data());
  EXPECT_EQ(3, copy.primary_data()->size());

  // A data item keeps no window for an empty primary payload; an image does.
  WBItemData data(9, true);
  // The same empty primary payload reads back as a null pointer from a data item but as a block of
  // size 0 from an image. Code that handles both has to check the pointer and then the size.
  WBItemData data_copy(9, true);
  EXPECT_EQ(RecordOf(data).size(), data_copy.Parse(BlockOf(RecordOf(data)), 0));
  EXPECT_FALSE(data_copy.primary_data());
  WBItemImage empty(true);
  WBItemImage empty_copy(true);
  empty_copy.Parse(BlockOf(RecordOf(empty)), 0);
  ASSERT_TRUE(empty_copy.primary_data());
  EXPECT_EQ(0, empty_copy.primary_data()->size());
}

// Payloads are not copied out of the record: the parsed item points into the block it was given.
// This is tested by address, since equal contents would also pass for a copy.
TEST(WBItemRecordTest, ParsedPayloadsAreWindowsOntoTheInput) {
  std::unique_ptr<WBItemImpl> item = test::MakeSampleItem(10, 2, true, 1000);
  auto block = BlockOf(RecordOf(*item));
  WBItemImage copy(true);
  copy.Parse(block, 0);
  base::ReleasableMemory whole = block->data();
  base::ReleasableMemory primary = copy.primary_data()->data();
  const int64_t at = primary.data() - whole.data();
  // Counted from the end: 3 bytes of secondary data, its 8-byte header and the 1000 primary bytes.
  // What is left in front is where the primary data starts.
  EXPECT_EQ(block->size() - 3 - 8 - 1000, at);
  EXPECT_EQ(at, copy.primary_data()->base_offset());
}

// After the primary header of an empty image 8 bytes remain, those of the secondary header, so a
// length of 9 is the first to run past the end. 0x80000000 and 0xFFFFFFFF turn negative when taken
// as i32 and would slip under a check that tested only the upper bound.
TEST(WBItemRecordTest, PayloadLengthsBeyondTheInputAreRefused) {
  struct Case {
    const char* name;
    uint32_t length;
  } const kCases[] = {
      {"one past the end", 8 + 1},
      {"far past the end", 0x10000},
      {"above the i32 range", 0x80000000},
      {"all ones", 0xFFFFFFFF},
  };
  std::vector<uint8_t> bytes = RecordOf(WBItemImage(true));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bad = bytes;
    Put(bad, kPrimaryLength, c.length);
    std::unique_ptr<WBItemImpl> item;
    EXPECT_EQ(-1, ParseInto(bad, item, 10));
    std::vector<uint8_t> bad_data = RecordOf(WBItemData(9, true));
    // 56 skips the head, the data item's 8-byte block and the empty primary's header. This
    // overwrites the secondary payload's length, so both length fields are covered by the loop.
    Put(bad_data, 40 + 8 + 8, c.length);
    EXPECT_EQ(-1, ParseInto(bad_data, item, 9));
  }
  // An offset outside the block.
  WBItemLine line;
  // The start offset is itself checked: one beyond the size raises the same stream failure as a
  // short record.
  EXPECT_TRUE(test::RaisesStreamFailure([&] {
    line.Parse(BlockOf(bytes), static_cast<int64_t>(bytes.size()) + 1);
  }));
}

TEST(WBItemRecordTest, HostilePointCountCostsNothing) {
  WBItemCurve curve(0);
  std::vector<uint8_t> bytes = RecordOf(curve);
  // The count follows the head and the 12 bytes of pen fields, at 40 + 12. At 8 bytes a point,
  // 0x7FFFFFFF points would take about 17 GB, so memory must not be set aside on the strength of
  // the count before the points are known to be there.
  Put(bytes, 52, 0x7FFFFFFF);
  std::unique_ptr<WBItemImpl> item;
  EXPECT_EQ(-1, ParseInto(bytes, item, 1));
  // The refused item must be left without points, not with a list sized by the false count.
  EXPECT_TRUE(item->GetPoints().empty());
}

TEST(WBItemTest, FactoryMakesTheClassOfEveryType) {
  for (uint32_t type = 0; type <= 13; ++type) {
    std::unique_ptr<WBItemImpl> item = WBItemFactoryClient().Create(type);
    ASSERT_TRUE(item) << type;
    EXPECT_EQ(type, item->GetType());
    // Types 9 to 13 are content by default when the factory makes them; 0 to 8 are not.
    EXPECT_EQ(type >= 9, item->IsContent()) << type;
  }
  for (uint32_t type : {14u, 255u, 0xFFFFFFFFu})
    EXPECT_FALSE(WBItemFactoryClient().Create(type)) << type;
}

TEST(WBItemTest, CurveGeometry) {
  WBItemCurve curve(0);
  // A curve without points answers the origin for both ends instead of reading an empty list, and
  // SetCorners() refuses because there is nothing to move.
  EXPECT_EQ(WBPoint(), curve.GetStartPoint());
  EXPECT_EQ(WBPoint(), curve.GetEndPoint());
  EXPECT_EQ(-1, curve.SetCorners({1, 1}, {2, 2}));
  WBItemCurve empty_copy(0);
  empty_copy.Parse(BlockOf(RecordOf(curve)), 0);
  EXPECT_TRUE(empty_copy.GetPoints().empty());

  curve.SetPoints({{10, 5}, {2, 9}, {7, 1}});
  // Left and top are the smallest x and y, 2 and 1; the extent is 10-2 and 9-1, so 8 by 8. Start
  // and end are the first and last point drawn, which need not be corners of these bounds.
  EXPECT_EQ((WBRect{2, 1, 8, 8}), curve.GetBounds());
  EXPECT_EQ((WBPoint{10, 5}), curve.GetStartPoint());
  EXPECT_EQ((WBPoint{7, 1}), curve.GetEndPoint());
  // For a curve this is a move, not a resize. The first point goes from (10, 5) to (20, 15), so
  // every point shifts by (10, 10); the second corner has no effect and the bounds stay 8 by 8.
  EXPECT_EQ(0, curve.SetCorners({20, 15}, {0, 0}));
  EXPECT_EQ((std::vector<WBPoint>{{20, 15}, {12, 19}, {17, 11}}),
            curve.GetPoints());
  EXPECT_EQ((WBRect{12, 11, 8, 8}), curve.GetBounds());
}

// Points are read in runs: strokes of lengths around and across a run
// come back whole and in order, from the most negative coordinates to the
// largest, and a record cut inside its points is refused.
TEST(WBItemTest, StrokesOfManyPointsReadBackAndCutOnesAreRefused) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // The counts stand just below, at and just above 64, at its double and well beyond, where a loop
  // that reads in runs could drop or repeat a point.
  for (int count : {1, 63, 64, 65, 128, 200, 1000}) {
    SCOPED_TRACE(count);
    WBItemCurve curve(0);
    std::vector<WBPoint> points;
    for (int i = 0; i < count; ++i) {
      // Mixes values near both limits with ordinary ones. The sums move inward from the limits and
      // the largest product, 999 * 104729, is about 105 million, so none of them overflows.
      points.push_back({i % 3 == 0 ? kMin + i : i * 7919,
                        i % 5 == 0 ? kMax - i : -i * 104729});
    }
    curve.SetPoints(points);
    const std::vector<uint8_t> bytes = RecordOf(curve);
    std::unique_ptr<WBItemImpl> copy;
    ASSERT_EQ(static_cast<int64_t>(bytes.size()),
              ParseInto(bytes, copy, kItemCurve));
    EXPECT_EQ(points, copy->GetPoints());
    // The last point's last byte missing, then half of the points.
    for (size_t cut : {bytes.size() - 1, bytes.size() - 4 * count}) {
      const std::vector<uint8_t> short_record(bytes.begin(),
                                              bytes.begin() + cut);
      EXPECT_EQ(-1, ParseInto(short_record, copy, kItemCurve)) << cut;
    }
  }
}

// The axes are treated separately. An item smaller than the page is centred: 200 wide on 800
// starts at (800-200)/2 = 300. A larger one is clipped to the page, and one of equal size stays
// where it is, so 5 to 805 is not moved to 0.
TEST(WBItemTest, FitIntoClipsOrCentresEachAxis) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    const char* name;
    // The distance from kMin to kMax is 2^32 - 1, more than 32 bits with a sign can hold, so sizes
    // have to be computed wider. On the huge page the y axis has size 1 and starts at
    // (2147483647-1)/2 = 1073741823.
    WBPoint start, end;
    int32_t width, height;
    WBPoint want_start, want_end;
  } const kCases[] = {
      {"centred", {100, 0}, {300, 600}, 800, 600, {300, 0}, {500, 600}},
      {"clipped", {0, 0}, {1000, 600}, 800, 600, {0, 0}, {800, 600}},
      {"exact", {5, 0}, {805, 600}, 800, 600, {5, 0}, {805, 600}},
      {"larger on an empty page", {5, 7}, {900, 9}, 0, -3, {5, 7}, {900, 9}},
      {"32-bit extremes",
       {kMin, kMin},
       {kMax, kMax},
       800,
       600,
       {0, 0},
       {800, 600}},
      {"extremes on a huge page",
       {kMin, 0},
       {kMax, 1},
       kMax,
       kMax,
       {0, 1073741823},
       {kMax, 1073741824}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    WBItemLine line;
    line.SetCorners(c.start, c.end);
    // A page without area also answers 0; the item is simply left unchanged.
    EXPECT_EQ(0, line.FitInto(c.width, c.height));
    EXPECT_EQ(c.want_start, line.GetStartPoint());
    EXPECT_EQ(c.want_end, line.GetEndPoint());
  }
}

TEST(WBItemTest, BoundsAndStrideSaturate) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  WBItemLine line;
  line.SetCorners({kMax, kMax}, {kMin, 10});
  // The corners are given in reverse, so left comes from the end point. The width would be 2^32 -
  // 1 and is held at kMax; the height kMax - 10 fits and stays exact.
  EXPECT_EQ((WBRect{kMin, 10, kMax, kMax - 10}), line.GetBounds());
  std::vector<uint8_t> bytes = RecordOf(WBItemImage(true));
  // The stride is four times the width, 100 giving 400. For this width the product leaves the
  // 32-bit range and has to stop at kMax instead of wrapping round to a negative stride.
  Put(bytes, kImageBlock + 8, 0x7FFFFFFF);
  WBItemImage image(true);
  image.Parse(BlockOf(bytes), 0);
  EXPECT_EQ(kMax, image.GetPayloadInfo().stride);
  Put(bytes, kImageBlock + 8, 100);
  image.Parse(BlockOf(bytes), 0);
  EXPECT_EQ(400, image.GetPayloadInfo().stride);
}

// A call is refused only if no bit of the mask suits the class. Mask 0x08, the brush colour, gives
// -1 on a curve, while 0x7F on the same type gives 0: pen colour, width and style are taken and
// the brush, arrow and font bits pass unnoticed. Images and data items take none of them.
TEST(WBItemTest, SetDrawConfigAppliesTheClassAttributesOfTheMask) {
  WBItemDrawConfig config;
  config.penWidth = 4.0f;
  config.penColor = 0x11;
  config.brushColor = 0x22;
  config.penStyle = 2;
  config.brushStyle = 3;
  config.arrowType = 1;
  config.font.family = "Mono";
  struct Case {
    uint32_t type;
    uint32_t mask;
    int result;
    WBItemDrawConfig want;
  } const kCases[] = {
      {0, 0x08, -1, {1.0f, 0, 0, 1, 0, 0, {}}},
      {0, 0x21, 0, {1.0f, 0x11, 0, 1, 0, 1, {}}},
      {0, 0x06, 0, {4.0f, 0, 0, 2, 0, 0, {}}},
      {3, 0x18, 0, {1.0f, 0, 0x22, 1, 3, 0, {}}},
      {3, 0x20, -1, {1.0f, 0, 0, 1, 0, 0, {}}},
      {1, 0x08, -1, {1.0f, 0, 0, 1, 0, 0, {}}},
      {1, 0x7F, 0, {4.0f, 0x11, 0, 2, 0, 0, {}}},
      {10, 0x7F, -1, {0.0f, 0, 0, 0, 0, 0, {}}},
      {9, 0x01, -1, {0.0f, 0, 0, 0, 0, 0, {}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.type << " mask " << c.mask);
    std::unique_ptr<WBItemImpl> item = WBItemFactoryClient().Create(c.type);
    EXPECT_EQ(c.result, item->SetDrawConfig(c.mask, config));
    // Compares the whole configuration, so an attribute changed by mistake is noticed as much as
    // one that was not applied.
    EXPECT_EQ(c.want, item->GetDrawConfig());
  }
}

// true writes the previous pair and false the current one. Neither call shifts the current stamp
// into the previous pair by itself, so a caller who wants both has to make both calls.
TEST(WBItemTest, SetStampChangesOnePairOfTheKey) {
  WBItemLine line;
  line.SetStamp("bob", 9, true);
  EXPECT_EQ("", line.GetKey().modifier);
  EXPECT_EQ(1, line.GetKey().version);
  EXPECT_EQ("bob", line.GetKey().previousModifier);
  EXPECT_EQ(9, line.GetKey().previousVersion);
  line.SetStamp("ann", 10, false);
  EXPECT_EQ("ann", line.GetKey().modifier);
  EXPECT_EQ(10, line.GetKey().version);
  EXPECT_EQ("bob", line.GetKey().previousModifier);
}

TEST(WBItemTest, PayloadsComeFromTheAnalysedPage) {
  AnalysedPage page;
  page.pixelWidth = -4;
  page.pixelHeight = 30;
  page.x = 10;
  page.y = 20;
  page.width = 100;
  page.height = 50;
  page.primaryFormat = 2;
  page.secondaryFormat = 5;
  page.primaryData = BlockOf({1});
  page.secondaryData = BlockOf({2});
  WBItemImage image(false);
  EXPECT_EQ(0, image.SetPayload(page, false));
  // The negative pixel width is stored as 0, while the height of 30 is kept.
  EXPECT_EQ((WBImageSize{0, 30}), image.GetImageSize());
  // The page's position and size become the corners: 10 + 100 and 20 + 50.
  EXPECT_EQ((WBPoint{110, 70}), image.GetEndPoint());
  // Without the secondary payload its format is not taken over either, although the page names 5.
  // The second call, with true, brings in both.
  EXPECT_EQ(-1, image.GetPayloadInfo().secondaryFormat);
  EXPECT_FALSE(image.secondary_data());
  EXPECT_EQ(0, image.SetPayload(page, true));
  EXPECT_EQ(5, image.GetPayloadInfo().secondaryFormat);
  EXPECT_TRUE(image.secondary_data());
  WBItemData data(11, true);
  data.SetPayload(page, true);
  // A data item reports the secondary format as its format, and its primary format stays -1
  // whatever the page says.
  EXPECT_EQ(5, data.GetFormat());
  EXPECT_EQ(-1, data.GetPayloadInfo().primaryFormat);
  page.primaryData = nullptr;
  data.SetPayload(page, false);
  // A page without primary data does not leave the item with a null pointer. Whether the block is
  // the earlier one or an empty one is not tested here.
  EXPECT_TRUE(data.primary_data());
  EXPECT_EQ(-1, WBItemLine().SetPayload(page, false));
}

// A record is a chain of blocks. A range lying inside one of them comes back as a window with
// nothing copied; a range that crosses a border has to be joined in a new block, and `copied` then
// gives its full length.
TEST(WBItemRecordChainTest, CopyRangeIsAWindowInsideOneBlock) {
  std::unique_ptr<WBItemImpl> item = test::MakeSampleItem(10, 4, true, 100);
  WBItemRecordChain chain = item->Serialize();
  const std::vector<uint8_t> flat = chain.Flatten();
  struct Case {
    int64_t offset, length;
    bool window;
  } const kCases[] = {
      {0, 10, true},
      {5, 30, true},
      {30, 40, false},
      {0, static_cast<int64_t>(flat.size()) + 100, false},
      {static_cast<int64_t>(flat.size()) - 50, 50, false},
      {static_cast<int64_t>(flat.size()) - 2, 2, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.offset << "+" << c.length);
    int kind = -1;
    int64_t copied = 0;
    auto range = chain.CopyRange(c.offset, c.length, &kind, &copied);
    ASSERT_TRUE(range);
    // A range that runs past the end is cut short, not refused, so the caller has to use the size
    // of what comes back and not the length asked for.
    const int64_t end = std::min<int64_t>(c.offset + c.length,
                                          static_cast<int64_t>(flat.size()));
    EXPECT_EQ(std::vector<uint8_t>(flat.begin() + c.offset, flat.begin() + end),
              test::BytesOf(range.get()));
    EXPECT_EQ(2, kind);
    EXPECT_EQ(c.window ? 0 : end - c.offset, copied);
  }
  int kind = -1;
  // Starting exactly at the end leaves nothing to give, and the answer is null rather than an
  // empty block.
  EXPECT_FALSE(chain.CopyRange(static_cast<int64_t>(flat.size()), 4, &kind));
}

}  // namespace
}  // namespace wb
