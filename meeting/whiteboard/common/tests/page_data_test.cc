// Page data: cutting a page's items into chunks, collecting received chunks
// in the page's own region of a shared storage and rebuilding the items,
// the presentation shape record, and conformance of the records with the
// independent Python reader and writer.
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/common/page_data_builder.h"
#include "meeting/whiteboard/common/page_side_tables.h"
#include "meeting/whiteboard/common/tests/support/recording_page.h"
#include "meeting/whiteboard/common/tests/support/wb_sample_items.h"
#include "meeting/whiteboard/common/tests/support/wb_test_util.h"
#include "meeting/whiteboard/common/wb_item_factory.h"
#include "meeting/whiteboard/common/wb_item_payload.h"
#include "meeting/whiteboard/common/wb_item_shapes.h"
#include "meeting/whiteboard/common/wb_ppt_shape_storage.h"

namespace wb {
namespace {

using test::RecordingPage;
using test::RecordOf;
using test::ToHex;

// Turns a page into the commands a sender would post: serialize the items, put the count in front,
// cut. Each chunk is moved into a command of its own, in index order, so the result can be fed to
// ApplyPageData one by one.
std::vector<PostPageDataCommand> Cut(const BasicWBPage& page,
                                     int64_t* copied = nullptr) {
  WBPageDataBuilder builder(page.SerializeItems());
  // The count must go in before CutAll, because totals and end offsets include its four bytes. An
  // empty page therefore still gives one chunk, ending at 4.
  builder.PrependCount();
  std::vector<PostPageDataCommand> commands;
  for (WBPageData& chunk : builder.CutAll(WBID(1, "d"), page.id())) {
    commands.emplace_back();
    commands.back().chunk = std::move(chunk);
  }
  // Read after CutAll, since the copies being counted are made while chunks are cut.
  if (copied)
    *copied = builder.bytes_copied();
  return commands;
}

void AddItem(BasicWBPage& page, std::unique_ptr<WBItemImpl> item) {
  page.mutable_items().push_back(std::move(item));
}

// One SHA-256 per item record, in page order. Comparing two such lists checks the number of items,
// their order and each byte of their records, and a mismatch prints short strings instead of whole
// pictures.
std::vector<std::string> Digests(const BasicWBPage& page) {
  std::vector<std::string> digests;
  for (const auto& item : page.items())
    digests.push_back(test::Sha256Hex(RecordOf(*item)));
  return digests;
}

// Returns a copy, so a snapshot taken before further writes can be compared with the storage
// afterwards. Nothing checks the range; offset plus length must lie inside the storage.
std::vector<uint8_t> StorageBytes(base::DataMemoryStorage* storage,
                                  int64_t offset,
                                  int64_t length) {
  const uint8_t* data = storage->Data();
  return std::vector<uint8_t>(data + offset, data + offset + length);
}

TEST(PageDataTest, ChunkLayouts) {
  struct Expect {
    // The end is counted from the start of the page data, not of the chunk, so each row holds a
    // running total.
    int32_t end;
    int kind;
  };
  // Size of a plain line record: the count plus one line gives 4 + 56 = 60, the end expected for
  // the one-line page.
  const uint32_t line = 56;
  // Measured from a record made with the same arguments as the content image below. The annotation
  // case uses this size too, so the content flag must not change the record's length.
  const uint32_t image = static_cast<uint32_t>(
      RecordOf(*test::MakeSampleItem(10, 1, true, 20000)).size());
  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, bool>> items;  // type, content
    std::vector<Expect> chunks;
  } const kCases[] = {
      {"empty page", {}, {{4, 2}}},
      {"one line", {{0, false}}, {{60, 1}}},
      {"content image second",
       {{0, false}, {10, true}, {0, false}},
       {{8192, 2},
        {16384, 2},
        {static_cast<int32_t>(4 + line + image), 2},
        {static_cast<int32_t>(4 + 2 * line + image), 1}}},
      {"annotation image second",
       {{0, false}, {10, false}, {0, false}},
       {{8192, 1},
        {16384, 1},
        {static_cast<int32_t>(4 + 2 * line + image), 1}}},
  };
  // The two image cases differ in the cut after the picture. A content image ends its chunk, so
  // the line behind it travels alone as kind 1, while the line in front shares the image's first
  // chunk and its kind 2. An annotation image forces no cut, and the last chunk runs on to the end
  // of the page.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RecordingPage page;
    for (auto [type, content] : c.items) {
      if (type == 0)
        AddItem(page, std::make_unique<WBItemLine>());
      else
        AddItem(page, test::MakeSampleItem(type, 1, content, 20000));
    }
    const std::vector<PostPageDataCommand> chunks = Cut(page);
    ASSERT_EQ(c.chunks.size(), chunks.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
      SCOPED_TRACE(i);
      const WBPageData& chunk = chunks[i].chunk;
      EXPECT_EQ(i, chunk.index);
      // Each chunk repeats the total of the whole page, which equals the end of the last chunk.
      EXPECT_EQ(c.chunks.back().end, chunk.total);
      EXPECT_EQ(c.chunks[i].end, chunk.endOffset);
      EXPECT_EQ(c.chunks[i].kind, chunk.kind);
      EXPECT_LE(chunk.length(), 8192);
      // A chunk starts where the one before it ended, with 0 for the first: an end of 16384 after
      // 8192 means a length of 8192. This rules out gaps and overlaps.
      EXPECT_EQ(chunk.endOffset - (i ? c.chunks[i - 1].end : 0),
                chunk.length());
    }
  }
}

TEST(PageDataTest, ChunksInsideOneBlockAreWindows) {
  RecordingPage page;
  AddItem(page, test::MakeSampleItem(10, 1, true, 40000));
  int64_t copied = 0;
  const std::vector<PostPageDataCommand> chunks = Cut(page, &copied);
  // The first chunk spans the count, the head, the image block and the
  // start of the picture, the last one the picture's end and the second
  // payload: those two are copied; the three between are windows onto the
  // picture.
  ASSERT_EQ(5u, chunks.size());
  const int64_t total = chunks.front().chunk.total;
  // Four full chunks come before the last one, so the last holds total - 32768 bytes. Any higher
  // count would mean that a middle chunk had been copied as well.
  EXPECT_EQ(8192 + (total - 4 * 8192), copied);
}

TEST(PageDataTest, ThousandItemsRebuildIdentically) {
  // The fixed seed keeps a failing run repeatable.
  std::mt19937 random(7);
  RecordingPage page;
  for (uint32_t i = 0; i < 1000; ++i) {
    const uint32_t type = random() % 14;
    // The payload argument is 17 for about two items in three, and up to 29999 for the rest. Small
    // records thus share chunks while large ones span several, with all 14 types mixed in between.
    AddItem(page, test::MakeSampleItem(type, i, random() % 2,
                                       random() % 3 ? 17 : random() % 30000));
  }
  int64_t copied = 0;
  const std::vector<PostPageDataCommand> chunks = Cut(page, &copied);
  ASSERT_GT(chunks.size(), 10u);
  // Joining pieces may cost at most one copy of the page's data in total, however many items share
  // a chunk.
  EXPECT_LE(copied, chunks.front().chunk.total);

  RecordingPage copy;
  for (size_t i = 0; i < chunks.size(); ++i)
    ASSERT_EQ(0, copy.ApplyPageData(chunks[i])) << i;
  EXPECT_EQ(Digests(page), Digests(copy));
  // Loading a page reports no item events, and the receive state in the side table is gone once
  // the last chunk has been parsed.
  EXPECT_TRUE(copy.calls.empty());
  EXPECT_FALSE(PageSideTables::GetReceivedPageData(&copy, false));
  // Payloads are windows onto the storage, not copies.
  for (const auto& item : copy.items()) {
    if (item->GetType() == kItemImage) {
      auto* image = static_cast<WBItemImage*>(item.get());
      // The count and the record's head lie in front of the picture, so a window onto the storage
      // has an offset above 0 even for the first item of the page.
      EXPECT_GT(image->primary_data()->base_offset(), 0);
      break;
    }
  }
}

// Chunks of the page data of `page` cut at `size`-byte pieces, for tests
// that need many chunks of a small page.
std::vector<PostPageDataCommand> SmallChunks(const BasicWBPage& page,
                                             int32_t size) {
  // Joins the normal chunks back into one run of bytes, then slices it again without regard to
  // record borders. With 250 bytes and a size of 100 the ends are 100, 200 and 250, with indexes 0
  // to 2.
  std::vector<PostPageDataCommand> big = Cut(page);
  std::vector<uint8_t> all;
  for (const auto& chunk : big) {
    std::vector<uint8_t> bytes = test::BytesOf(chunk.chunk.data.get());
    all.insert(all.end(), bytes.begin(), bytes.end());
  }
  std::vector<PostPageDataCommand> out;
  for (int32_t start = 0; start < static_cast<int32_t>(all.size());
       start += size) {
    // The last piece is trimmed to what is left. The type is spelled out because std::min cannot
    // deduce one from an int32_t and a size_t.
    const int32_t end = std::min<int32_t>(start + size, all.size());
    PostPageDataCommand command;
    command.chunk.index = static_cast<uint32_t>(out.size());
    command.chunk.total = static_cast<int32_t>(all.size());
    command.chunk.endOffset = end;
    command.chunk.data = test::BlockOf(
        std::vector<uint8_t>(all.begin() + start, all.begin() + end));
    out.push_back(command);
  }
  return out;
}

TEST(PageDataTest, ChunksAreTakenOnlyInOrder) {
  RecordingPage source;
  for (uint32_t i = 0; i < 3; ++i)
    AddItem(source, test::MakeSampleItem(8, i));
  const std::vector<PostPageDataCommand> chunks = SmallChunks(source, 100);
  // The steps below name chunks 0 to 2, so fewer than three would index past the end.
  ASSERT_GE(chunks.size(), 3u);
  struct Step {
    size_t chunk;
    int result;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } const kCases[] = {
      {"restarted", {{0, 0}, {1, 0}, {2, 0}, {0, 0}, {1, 0}}},
      {"1 first", {{1, -1}, {0, 0}, {1, 0}}},
      {"out of order", {{0, 0}, {2, -1}, {1, 0}, {1, -1}, {2, 0}}},
  };
  // Chunk 0 restarts a transfer that is under way, and after it chunk 1 is due again. A refused
  // chunk, whether early or repeated, leaves the transfer as it was: after 0 and a refused 2,
  // chunk 1 is still taken.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RecordingPage page;
    for (const Step& step : c.steps)
      EXPECT_EQ(step.result, page.ApplyPageData(chunks[step.chunk]));
    // Sends what the steps left over, so that each case ends with a complete page. The first two
    // cases stop at chunk 1 and go on from 2.
    for (size_t i = c.steps.back().chunk + 1; i < chunks.size(); ++i)
      ASSERT_EQ(0, page.ApplyPageData(chunks[i]));
    EXPECT_EQ(Digests(source), Digests(page));
  }
}

TEST(PageDataTest, ChunksStayInsideThePageRegion) {
  // Two pages of one document share one storage; the first is loaded.
  scoped_refptr<base::DataMemoryStorage> storage =
      CreateThreadReadStorage(0, kDocumentStorageReserve);
  RecordingPage source;
  for (uint32_t i = 0; i < 4; ++i)
    AddItem(source, test::MakeSampleItem(i + 3, i));
  const std::vector<PostPageDataCommand> chunks = SmallChunks(source, 64);
  const int32_t total = chunks.front().chunk.total;
  RecordingPage first(storage);
  first.set_data_offset(0);
  RecordingPage second(storage);
  // The second region begins right where the first ends, so a write even one byte too early would
  // damage the loaded page.
  second.set_data_offset(total);
  for (const auto& chunk : chunks)
    ASSERT_EQ(0, first.ApplyPageData(chunk));
  const std::vector<uint8_t> first_bytes =
      StorageBytes(storage.get(), 0, total);
  const std::vector<std::string> first_items = Digests(first);

  struct Case {
    const char* name;
    int32_t index, total, end, length;
  } const kCases[] = {
      {"end past the total", 0, 64, 65, 65},
      {"starts before the region", 0, 100, 50, 64},
      {"total below the count", 0, 3, 3, 3},
      {"restart with a larger total", 0, total + 64, 64, 64},
  };
  // Start the second page's transfer, so that its region is known.
  ASSERT_EQ(0, second.ApplyPageData(chunks[0]));
  // A chunk's start is its end minus its length. For the second case that is 50 - 64 = -14,
  // fourteen bytes inside the first page's region. In the last case the region was already fixed
  // by the total of the first chunk, and a restart may not make it larger.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PostPageDataCommand bad;
    bad.chunk.index = static_cast<uint32_t>(c.index);
    bad.chunk.total = c.total;
    bad.chunk.endOffset = c.end;
    bad.chunk.data = test::BlockOf(std::vector<uint8_t>(c.length, 0xEE));
    EXPECT_EQ(-1, second.ApplyPageData(bad));
  }
  // A chunk for the loaded page is refused and writes nothing.
  EXPECT_EQ(-1, first.ApplyPageData(chunks[0]));
  // Going on from chunk 1 proves that none of the refused chunks, all with index 0, restarted or
  // moved the transfer.
  for (size_t i = 1; i < chunks.size(); ++i)
    ASSERT_EQ(0, second.ApplyPageData(chunks[i]));
  EXPECT_EQ(first_bytes, StorageBytes(storage.get(), 0, total));
  EXPECT_EQ(first_items, Digests(first));
  EXPECT_EQ(Digests(source), Digests(second));
}

TEST(PageDataTest, ParseStopsAtATypeWithoutClassAndKeepsWhatWasRead) {
  RecordingPage source;
  AddItem(source, std::make_unique<WBItemLine>());
  AddItem(source, std::make_unique<WBItemLine>());
  AddItem(source, std::make_unique<WBItemLine>());
  std::vector<PostPageDataCommand> chunks = Cut(source);
  ASSERT_EQ(1u, chunks.size());
  std::vector<uint8_t> bytes = test::BytesOf(chunks[0].chunk.data.get());
  // Byte 60 is where the second record starts, behind the count and one 56-byte line, and a record
  // begins with its type. No class exists for 99, so parsing stops there, yet the command still
  // succeeds with one item.
  base::ByteStream::WriteUInt32At(bytes.data(), 4 + 56, 99);
  chunks[0].chunk.data = test::BlockOf(bytes);
  RecordingPage page;
  EXPECT_EQ(0, page.ApplyPageData(chunks[0]));
  EXPECT_EQ(1u, page.items().size());

  // A record that ends early: what came before stays, the transfer ends
  // with an error and the stored chunks go.
  bytes = test::BytesOf(Cut(source)[0].chunk.data.get());
  // Keeps the count, the whole first line and 30 of the 56 bytes of the second, 90 bytes in all.
  bytes.resize(4 + 56 + 30);
  PostPageDataCommand short_data;
  short_data.chunk.total = static_cast<int32_t>(bytes.size());
  short_data.chunk.endOffset = short_data.chunk.total;
  short_data.chunk.data = test::BlockOf(bytes);
  RecordingPage truncated;
  EXPECT_EQ(BasicWBPage::kPageDataCorrupt, truncated.ApplyPageData(short_data));
  EXPECT_EQ(1u, truncated.items().size());
  EXPECT_FALSE(PageSideTables::GetReceivedPageData(&truncated, false));

  // A count that cannot fit.
  base::ByteStream::WriteUInt32At(bytes.data(), 0, 0x40000000);
  short_data.chunk.data = test::BlockOf(bytes);
  RecordingPage hostile;
  EXPECT_EQ(BasicWBPage::kPageDataCorrupt, hostile.ApplyPageData(short_data));
  EXPECT_TRUE(hostile.items().empty());
}

TEST(PptShapeTest, RecordOrderAndBounds) {
  WBPptShapeStorage shape;
  // 257 is 0x0101, which shows up as 00000101 in the record and would betray a field cut to one
  // byte.
  shape.effect = 257;
  shape.order = 2;
  shape.mode = 3;
  shape.attribute = 4;
  shape.value = 1.0f;
  shape.left = 2.0f;
  shape.imageFormat = 1;
  shape.flags = WBPptShapeStorage::kFirstPoints;
  shape.imageBytes = {0xAA, 0xBB};
  // The middle two values change places in the record: 1, 2, 3, 4 is written as 1, 3, 2, 4.
  shape.firstPoints.push_back({1.0f, 2.0f, 3.0f, 4.0f});
  base::MemoryStream out(64);
  shape.Write(out);
  const std::vector<uint8_t> bytes(out.buffer(), out.buffer() + out.size());
  EXPECT_EQ(
      "00000101"
      "00000002"
      "00000003"
      "00000004"
      "3F800000"
      "40000000"
      "00000000"
      "00000000"
      "00000000"
      "00000001"
      "00000001"
      "00000002"
      "AABB"
      "00000001"
      "3F800000"
      "40400000"
      "40000000"
      "40800000",
      ToHex(bytes));
  base::ByteStream in(bytes.data(), bytes.size());
  WBPptShapeStorage back;
  back.Read(in, 1000);
  // Twelve four-byte fields stand before the image bytes, which makes 48. The second argument of
  // Read is the stream's own position, here 1000, and is added to that.
  EXPECT_EQ(1000 + 48, back.imagePosition);
  EXPECT_EQ(2u, back.imageLength);
  EXPECT_EQ(shape.firstPoints, back.firstPoints);
  EXPECT_EQ(257, back.effect);

  std::vector<uint8_t> hostile = bytes;
  // Offset 50 holds the point count, after 48 bytes of fields and 2 of image. 0x10000000 points of
  // 16 bytes make exactly 2^32, which would wrap to 0 in 32-bit arithmetic, so the count must be
  // checked without such a product.
  base::ByteStream::WriteUInt32At(hostile.data(), 50, 0x10000000);
  base::ByteStream bad(hostile.data(), hostile.size());
  EXPECT_TRUE(test::RaisesStreamFailure([&] { back.Read(bad, 0); }));
}

TEST(PageDataTest, RecordsAgreeWithTheIndependentImplementation) {
  std::string input;
  std::vector<std::string> ours;
  RecordingPage page;
  for (uint32_t type = 0; type <= 13; ++type) {
    for (bool content : {false, true}) {
      std::unique_ptr<WBItemImpl> item =
          test::MakeSampleItem(type, type, content);
      // The record has to be taken before the item is moved into the page below. `ours` and the
      // input lines grow in step, so the script's answers can be compared as one list.
      ours.push_back(ToHex(RecordOf(*item)));
      input += "item:" + ours.back() + "\n";
      AddItem(page, std::move(item));
    }
  }
  // The chunks are joined again because the other side reads the page data as one run of bytes.
  std::vector<uint8_t> data;
  for (const auto& chunk : Cut(page)) {
    std::vector<uint8_t> bytes = test::BytesOf(chunk.chunk.data.get());
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  ours.push_back(ToHex(data));
  input += "pagedata:" + ours.back() + "\n";
  WBPptShapeStorage shape;
  // Both point lists are present, with one and two entries, so that mixing up the lists or their
  // counts changes the record.
  shape.flags = 3;
  shape.imageBytes = {1, 2, 3};
  shape.firstPoints.push_back({1, 2, 3, 4});
  shape.secondPoints.push_back({5, 6, 7, 8});
  shape.secondPoints.push_back({9, 10, 11, 12});
  base::MemoryStream out(128);
  shape.Write(out);
  ours.push_back(
      ToHex(std::vector<uint8_t>(out.buffer(), out.buffer() + out.size())));
  input += "shape:" + ours.back() + "\n";
  EXPECT_EQ(ours, test::RunWireScript("recode", input));

  // Records the other side wrote read and written again by us.
  std::string types;
  for (uint32_t type = 0; type <= 13; ++type)
    types += "item:" + std::to_string(type) + "\n";
  const std::vector<std::string> theirs = test::RunWireScript("sample", types);
  ASSERT_EQ(14u, theirs.size());
  for (uint32_t type = 0; type <= 13; ++type) {
    SCOPED_TRACE(type);
    const std::vector<uint8_t> bytes = test::FromHex(theirs[type]);
    std::unique_ptr<WBItemImpl> item = WBItemFactoryClient().Create(type);
    // Parse returns the number of bytes it used. It must be the whole record, or the next item on
    // a page would be read from the wrong place.
    EXPECT_EQ(bytes.size(), item->Parse(test::BlockOf(bytes), 0));
    EXPECT_EQ(theirs[type], ToHex(RecordOf(*item)));
  }
  // A field moved by one byte is not the same record to the other side.
  std::vector<uint8_t> shifted = test::FromHex(ours[0]);
  shifted.pop_back();
  EXPECT_EQ((std::vector<std::string>{"short"}),
            test::RunWireScript("recode", "item:" + ToHex(shifted) + "\n"));
}

}  // namespace
}  // namespace wb
