#include "meeting/whiteboard/renderer/emf_picture.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/whiteboard/renderer/tests/support/renderer_fixture.h"
#include "meeting/whiteboard/renderer/tests/support/resident_growth.h"
#include "meeting/whiteboard/renderer/tests/support/test_pictures.h"

namespace jgdi {
// Named: the folder's tests compile in batches.
namespace emf_picture_test {

using Record = std::vector<uint8_t>;

uint32_t U32At(const uint8_t* p) {
  uint32_t value = 0;
  std::memcpy(&value, p, 4);
  return value;
}

void PutU32(uint8_t* p, uint32_t value) {
  std::memcpy(p, &value, 4);
}

// The records of a metafile, each with its own bytes.
std::vector<Record> Split(const std::vector<uint8_t>& bytes) {
  std::vector<Record> records;
  size_t offset = 0;
  while (offset + 8 <= bytes.size()) {
    const uint32_t size = U32At(bytes.data() + offset + 4);
    if (size < 8 || offset + size > bytes.size())
      break;
    records.emplace_back(bytes.begin() + offset, bytes.begin() + offset + size);
    offset += size;
  }
  return records;
}

// The records joined, with the header's byte count saying how many there
// are (`extra` bytes follow them, uncounted unless `count_extra`).
std::vector<uint8_t> Join(const std::vector<Record>& records,
                          const std::vector<uint8_t>& extra = {},
                          bool count_extra = false) {
  std::vector<uint8_t> bytes;
  for (const Record& record : records)
    bytes.insert(bytes.end(), record.begin(), record.end());
  const size_t counted = bytes.size() + (count_extra ? extra.size() : 0);
  bytes.insert(bytes.end(), extra.begin(), extra.end());
  PutU32(bytes.data() + 48, static_cast<uint32_t>(counted));
  return bytes;
}

// A record of `type` declaring `size` bytes and holding `held`.
Record Raw(uint32_t type, uint32_t size, size_t held) {
  Record record(held, 0);
  PutU32(record.data(), type);
  PutU32(record.data() + 4, size);
  return record;
}

constexpr uint32_t kRectangle = 43;
constexpr uint32_t kHeader = 1;
constexpr uint32_t kEof = 14;
constexpr uint32_t kLineTo = 54;

class EmfPictureTest : public wb::testing::RendererFixture {};

// A metafile goes to the converter only when all its records are whole:
// whatever claims more than it holds, or ends without its end-of-file
// record, is refused (and none of it is read past its end: the sanitizers
// watch).
TEST_F(EmfPictureTest, OnlyWholeRecordsReachTheConverter) {
  const std::vector<uint8_t> good =
      wb::testing::MakeEmf(96, 48, 96, gfx::Rect(10, 10, 20, 20));
  const std::vector<Record> records = Split(good);
  ASSERT_GE(records.size(), 3u);
  ASSERT_EQ(U32At(records.front().data()), kHeader);
  ASSERT_EQ(U32At(records.back().data()), kEof);
  ASSERT_EQ(U32At(good.data() + 48), good.size());
  ASSERT_NE(EmfPicture::Open(good.data(), good.size()), nullptr);

  const Record& header = records.front();
  const Record& eof = records.back();
  const std::vector<Record> body(records.begin() + 1, records.end() - 1);
  auto with = [&](std::vector<Record> middle) {
    std::vector<Record> all{header};
    all.insert(all.end(), middle.begin(), middle.end());
    all.push_back(eof);
    return all;
  };
  std::vector<Record> no_eof(records.begin(), records.end() - 1);
  std::vector<Record> short_rectangle = body;
  short_rectangle.push_back(Raw(kRectangle, 8, 8));
  std::vector<Record> odd = body;
  odd.push_back(Raw(kRectangle, 26, 26));
  std::vector<Record> tiny = body;
  tiny.push_back(Raw(kRectangle, 4, 8));
  std::vector<Record> unknown = body;
  unknown.push_back(Raw(200, 8, 8));
  std::vector<Record> second_header = body;
  second_header.push_back(header);
  std::vector<Record> zero_type = body;
  zero_type.push_back(Raw(0, 8, 8));

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } const kCases[] = {
      {"the header alone", Join({header})},
      {"no end-of-file record", Join(no_eof)},
      {"a rectangle without its rectangle", Join(with(short_rectangle))},
      {"a size not in whole words", Join(with(odd))},
      {"a size below a record's own head", Join(with(tiny))},
      {"a type beyond the known ones", Join(with(unknown))},
      {"a type of 0", Join(with(zero_type))},
      {"a second header", Join(with(second_header))},
      {"bytes counted after the end-of-file record",
       Join(records, std::vector<uint8_t>(8, 0), true)},
      {"a record claiming more than is left",
       Join(with({Raw(kRectangle, 4096, 24)}))},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(EmfPicture::LooksLikeEmf(c.bytes.data(), c.bytes.size()));
    EXPECT_EQ(EmfPicture::Open(c.bytes.data(), c.bytes.size()), nullptr);
  }
  // Bytes after the counted ones are not the metafile's: still whole.
  const std::vector<uint8_t> trailing =
      Join(records, std::vector<uint8_t>(12, 0xAB), false);
  EXPECT_NE(EmfPicture::Open(trailing.data(), trailing.size()), nullptr);
}

// The dots an inch come from the header's device size over its size in
// millimetres; a header whose dots an inch no int holds is refused, not
// cast (the sanitizers watch).
TEST_F(EmfPictureTest, ADeviceOfBillionsOfDotsAnInchIsRefused) {
  const std::vector<uint8_t> good =
      wb::testing::MakeEmf(96, 48, 96, gfx::Rect(10, 10, 20, 20));
  struct Case {
    const char* name;
    uint32_t device_x, device_y, mm_x, mm_y;
  } const kCases[] = {
      {"wide", 0x7FFFFFFF, U32At(good.data() + 76), 1, U32At(good.data() + 84)},
      {"tall", U32At(good.data() + 72), 0x7FFFFFFF, U32At(good.data() + 80), 1},
      {"both", 0x7FFFFFFF, 0x7FFFFFFF, 1, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = good;
    PutU32(bytes.data() + 72, c.device_x);
    PutU32(bytes.data() + 76, c.device_y);
    PutU32(bytes.data() + 80, c.mm_x);
    PutU32(bytes.data() + 84, c.mm_y);
    EXPECT_EQ(EmfPicture::Open(bytes.data(), bytes.size()), nullptr);
  }
}

// Each record becomes SVG text and a node of Qt SVG: a metafile of more than
// 100,000 records (a million 16-byte lines, 16 MB, held gigabytes) is
// refused before the converter sees it; one at the bound opens.
TEST_F(EmfPictureTest, MetafilesOfTooManyRecordsAreRefused) {
  const std::vector<Record> records =
      Split(wb::testing::MakeEmf(96, 48, 96, gfx::Rect(10, 10, 20, 20)));
  ASSERT_GE(records.size(), 3u);
  const struct {
    size_t lines;
    bool opens;
  } kCases[] = {{100000 - 2, true}, {100000 - 1, false}, {1000000, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lines);
    std::vector<Record> all{records.front()};
    for (size_t i = 0; i < c.lines; i++) {
      Record line = Raw(kLineTo, 16, 16);
      PutU32(line.data() + 8, static_cast<uint32_t>(i % 96));
      PutU32(line.data() + 12, static_cast<uint32_t>(i % 48));
      all.push_back(std::move(line));
    }
    all.push_back(records.back());
    const std::vector<uint8_t> bytes = Join(all);
    EXPECT_EQ(EmfPicture::Open(bytes.data(), bytes.size()) != nullptr, c.opens);
  }
}

// A poly record of `points` 16-bit points (or, for the poly-poly types, of
// `points` one-point figures) at (i % 96, i % 48).
Record Poly16(uint32_t type, size_t points) {
  const bool figures = type == 90 || type == 91;
  const size_t head = figures ? 32 : 28;
  Record record(head + (figures ? 8 : 4) * points, 0);
  PutU32(record.data(), type);
  PutU32(record.data() + 4, static_cast<uint32_t>(record.size()));
  PutU32(record.data() + 16, 96);
  PutU32(record.data() + 20, 48);
  if (figures)
    PutU32(record.data() + 24, static_cast<uint32_t>(points));
  PutU32(record.data() + (figures ? 28 : 24), static_cast<uint32_t>(points));
  uint8_t* at = record.data() + head;
  if (figures) {
    for (size_t i = 0; i < points; ++i, at += 4)
      PutU32(at, 1);
  }
  for (size_t i = 0; i < points; ++i, at += 4) {
    const uint16_t x = static_cast<uint16_t>(i % 96);
    const uint16_t y = static_cast<uint16_t>(i % 48);
    std::memcpy(at, &x, 2);
    std::memcpy(at + 2, &y, 2);
  }
  return record;
}

// One record can draw millions of points, each of them SVG text and a path
// element: the points of all records together are bounded too, and a
// metafile of more (one line of four million points, 16 MB) is refused
// before the converter writes any of it.
TEST_F(EmfPictureTest, MetafilesOfTooManyPointsAreRefused) {
  const std::vector<Record> records =
      Split(wb::testing::MakeEmf(96, 48, 96, gfx::Rect(10, 10, 20, 20)));
  ASSERT_GE(records.size(), 3u);
  constexpr uint32_t kPolyline16 = 87;
  constexpr uint32_t kPolygon16 = 86;
  constexpr uint32_t kPolyPolyline16 = 90;
  const struct {
    const char* name;
    std::vector<Record> middle;
    bool opens;
  } kCases[] = {
      {"a short line", {Poly16(kPolyline16, 100)}, true},
      {"a polygon and many figures",
       {Poly16(kPolygon16, 50), Poly16(kPolyPolyline16, 50)},
       true},
      {"four million points in one line",
       {Poly16(kPolyline16, 4000000)},
       false},
      {"two lines over the bound together",
       {Poly16(kPolyline16, 600000), Poly16(kPolyline16, 600000)},
       false},
      {"two million figures", {Poly16(kPolyPolyline16, 2000000)}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<Record> all{records.front()};
    all.insert(all.end(), c.middle.begin(), c.middle.end());
    all.push_back(records.back());
    const std::vector<uint8_t> bytes = Join(all);
    const int64_t growth = wb::testing::ResidentGrowth([&] {
      EXPECT_EQ(EmfPicture::Open(bytes.data(), bytes.size()) != nullptr,
                c.opens);
    });
    EXPECT_LT(growth, int64_t{64} << 20);
  }
}

}  // namespace emf_picture_test
}  // namespace jgdi
