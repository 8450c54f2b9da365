/*
 * Tests the record storage from both of its sides. The writing side creates a locked file, appends
 * objects linked backwards, and closes after the tables and header are finished. The receiving
 * side builds a local copy from byte regions: the file size first, then the header, which decides
 * where tables and data lie, then those in pieces of any size. Table pieces stay out of the local
 * file and are read from memory. The later tests walk such copies with different read windows,
 * including while the file is still growing.
 */
#include "meeting/conference/record/record_storage.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/kit/base/file_util.h"
#include "core/kit/base/scoped_temp_dir.h"
#include "core/kit/base/simple_test_tick_clock.h"
#include "gtest/gtest.h"
#include "meeting/conference/record/tests/support/record_file_reader.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace rec {
namespace {

using test::Bytes;

class RecordStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    clock_.SetNowTicks(base::TimeTicks::FromInternalValue(5000000));
  }
  base::FilePath Path(const std::string& name) const {
    return dir_.GetPath().Append(name);
  }
  // Copies |source| into a fresh region storage: header, tables (in pieces
  // of |piece| bytes), data.
  void CopyByRegions(const Bytes& source, RecordStorage* copy, size_t piece) {
    ASSERT_TRUE(copy->OpenForRegions(Path("copy.emvx")));
    copy->SetFileSize(source.size());
    int64_t start = 0;
    int64_t length = 0;
    // The header has to come first: the table and data regions are worked out from its offsets and
    // refused until it is complete.
    ASSERT_EQ(copy->GetHeaderRegion(&start, &length), 0);
    Deliver(source, copy, start, length, piece);
    ASSERT_TRUE(copy->header_ready());
    // Fails for a record without tables, which is no error here: everything after the header is
    // then data.
    if (copy->GetTableRegion(&start, &length) == 0) {
      Deliver(source, copy, start, length, piece);
      ASSERT_TRUE(copy->tables_complete());
    }
    ASSERT_EQ(copy->GetDataRegion(&start, &length), 0);
    Deliver(source, copy, start, length, piece);
  }
  void Deliver(const Bytes& source,
               RecordStorage* copy,
               int64_t start,
               int64_t length,
               size_t piece) {
    for (int64_t done = 0; done < length;) {
      const int64_t n = std::min<int64_t>(piece, length - done);
      // The arguments are the region's start and length, the bytes of it delivered so far with
      // this piece, and then the piece's own place in the file.
      ASSERT_EQ(copy->WriteDownloadedRegion(
                    start, length, done + n, start + done,
                    source.data() + start + done, static_cast<size_t>(n)),
                0);
      done += n;
    }
  }

  base::ScopedTempDir dir_;
  base::SimpleTestTickClock clock_;
};

TEST_F(RecordStorageTest, CreateTruncatesAndWritesTheStart) {
  const base::FilePath path = Path("a.emvx");
  // Longer than a new record, so leftover bytes would show in the length.
  test::WriteFileBytes(path, Bytes(1000, 0x77));
  RecordStorage storage(&clock_);
  ASSERT_TRUE(storage.Create(path));
  EXPECT_EQ(storage.GetLength(), 84);
  storage.Close();
  const Bytes bytes = test::ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), 84u);
  RecordHeader header;
  // The header body starts at 16, after the 4-byte magic and the 12-byte block header.
  ASSERT_TRUE(DecodeRecordHeader(bytes.data() + 16, &header));
  EXPECT_EQ(header.version, 1);
  EXPECT_EQ(header.start_time, 5000000);
  EXPECT_EQ(header.last_time, 5000000);
  // Zero offsets mark the record as having no tables yet; only finishing sets them.
  EXPECT_EQ(header.time_index_offset, 0);
  EXPECT_EQ(header.session_life_offset, 0);
  EXPECT_EQ(header.no_key_offset, 0);
  // Closing twice reports failure the second time, as there is no open file left.
  EXPECT_FALSE(storage.Close());
}

// A record being written is locked until it is closed: no second writer
// empties it, and the writer can tell when its path no longer names it.
TEST_F(RecordStorageTest, ARecordBeingWrittenIsLockedUntilClosed) {
  const base::FilePath path = Path("live.emvx");
  RecordStorage storage(&clock_);
  ASSERT_TRUE(storage.Create(path));
  // The result is the block's whole size, 36 bytes of headers and 7 of payload.
  ASSERT_EQ(storage.WriteObject(0, 1, 5000001, 0, test::Payload(Bytes(7, 9))),
            43);
  EXPECT_TRUE(IsRecordBeingWritten(path));
  EXPECT_TRUE(storage.PathNamesWrittenFile());
  const Bytes written = test::ReadFileBytes(path);

  RecordStorage second(&clock_);
  EXPECT_FALSE(second.Create(path));
  // The refusal has to come before any truncation, or the live record would be lost to the failed
  // call.
  EXPECT_EQ(test::ReadFileBytes(path), written);

  // Moved away and something else put at its name.
  const base::FilePath moved = Path("moved.emvx");
  ASSERT_TRUE(base::Move(path, moved));
  // A name with no file behind it counts as no match, the same as a name that leads to another
  // file.
  EXPECT_FALSE(storage.PathNamesWrittenFile());
  test::WriteFileBytes(path, Bytes(10, 1));
  EXPECT_FALSE(storage.PathNamesWrittenFile());
  // The lock belongs to the file and moves with it; the file now at the old name was not locked by
  // anyone.
  EXPECT_FALSE(IsRecordBeingWritten(path));
  EXPECT_TRUE(IsRecordBeingWritten(moved));

  ASSERT_TRUE(storage.Close());
  EXPECT_FALSE(IsRecordBeingWritten(moved));
  EXPECT_FALSE(IsRecordBeingWritten(Path("missing.emvx")));
  RecordStorage again(&clock_);
  // Closing gave up the lock, so the same file can be taken for a new record.
  EXPECT_TRUE(again.Create(moved));
}

TEST_F(RecordStorageTest, ObjectsCarryBackLinksAndFinishWithoutTables) {
  const base::FilePath path = Path("b.emvx");
  RecordStorage storage(&clock_);
  ASSERT_TRUE(storage.Create(path));
  EXPECT_EQ(storage.WriteObject(0, 1, 5000001, 0, {}), 36);
  EXPECT_EQ(storage.WriteObject(0, 1, 5000002, 1, test::Payload(Bytes(7, 9))),
            43);
  // Two buffers make one payload.
  RecordStorage::Buffers two = test::Payload(Bytes{1, 2});
  two.push_back(test::Payload(Bytes{3})[0]);
  EXPECT_EQ(storage.WriteObject(0, 1, 5000003, 0, two), 39);
  const int64_t before_finish = storage.GetLength();
  // Without entries no table block is written, so the length stays the same and only the header at
  // the front is brought up to date.
  ASSERT_TRUE(storage.Finish(nullptr, 0, nullptr, 0, nullptr, 0));
  EXPECT_EQ(storage.GetLength(), before_finish);
  storage.Close();

  const Bytes bytes = test::ReadFileBytes(path);
  // A back-link is the distance to the block before. The first object at 84 links to the header
  // block at 4, hence -80; the one at 120 goes back 36, and the one at 163 goes back 43.
  EXPECT_EQ(DecodeBlockHeader(bytes.data() + 84).back_link, -80);
  EXPECT_EQ(DecodeBlockHeader(bytes.data() + 120).back_link, -36);
  EXPECT_EQ(DecodeBlockHeader(bytes.data() + 163).back_link, -(36 + 7));
  RecordHeader header;
  ASSERT_TRUE(DecodeRecordHeader(bytes.data() + 16, &header));
  // The time of the last object written, not the clock, which still stands at 5000000.
  EXPECT_EQ(header.last_time, 5000003);
  EXPECT_EQ(header.time_index_offset, 0);
  std::string error;
  const auto summary = test::ReadWithIndependentReader(path, &error);
  ASSERT_FALSE(summary.is_null()) << error;
  EXPECT_TRUE(summary["tables_missing"].get<bool>());
  ASSERT_EQ(summary["objects"].size(), 3u);
  EXPECT_EQ(summary["objects"][2]["payload"], "010203");
}

TEST_F(RecordStorageTest,
       PayloadsOfManyBuffersAreWrittenWholeAtTheKnownPosition) {
  const base::FilePath path = Path("many.emvx");
  RecordStorage storage(&clock_);
  ASSERT_TRUE(storage.Create(path));
  // Null and empty buffers add nothing; more buffers than fit one call's
  // inline pieces still make one payload, and large ones go out whole.
  struct Case {
    const char* name;
    std::vector<size_t> sizes;  // SIZE_MAX stands for a null buffer
  };
  const Case cases[] = {
      {"no buffer", {}},
      {"one", {5}},
      {"null and empty among them", {SIZE_MAX, 3, 0, SIZE_MAX, 4}},
      {"more than eight", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"large", {size_t{3} << 20, 17}},
  };
  std::vector<Bytes> payloads;
  std::vector<int64_t> offsets;
  // Kept by the test's own arithmetic, so a wrong position cannot hide behind the storage's own
  // count.
  int64_t expected_end = kRecordHeaderSize;
  uint8_t fill = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordStorage::Buffers buffers;
    Bytes payload;
    for (size_t size : c.sizes) {
      if (size == SIZE_MAX) {
        // A null buffer goes into the call but not into the expected payload.
        buffers.push_back(nullptr);
        continue;
      }
      Bytes bytes(size);
      for (uint8_t& byte : bytes)
        byte = fill++;
      payload.insert(payload.end(), bytes.begin(), bytes.end());
      buffers.push_back(test::Payload(bytes)[0]);
    }
    EXPECT_EQ(storage.Tell(), expected_end);
    offsets.push_back(expected_end);
    // The returned size counts the real payload bytes: for the sizes null, 3, 0, null, 4 it is 36
    // + 7 = 43.
    EXPECT_EQ(storage.WriteObject(3, 1, 5000001, 0, buffers),
              static_cast<int>(36 + payload.size()));
    expected_end += static_cast<int64_t>(36 + payload.size());
    EXPECT_EQ(storage.Tell(), expected_end);
    payloads.push_back(std::move(payload));
  }
  const RecordIndexObj entry{5000001, offsets[0], 0};
  ASSERT_TRUE(storage.Finish(&entry, 1, nullptr, 0, nullptr, 0));
  // One table block: a 12-byte block header and a single 24-byte entry.
  EXPECT_EQ(storage.Tell(), expected_end + 12 + 24);
  storage.Close();

  const Bytes bytes = test::ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), static_cast<size_t>(expected_end + 12 + 24));
  for (size_t i = 0; i < payloads.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const size_t at = static_cast<size_t>(offsets[i]);
    ObjectBlockInfo info;
    // Parsed with the default maximum, which the payload of 3 MiB and 17 bytes has to stay within.
    ASSERT_TRUE(ParseObjectBlock(bytes.data() + at, bytes.size() - at, &info));
    ASSERT_EQ(info.payload_length, payloads[i].size());
    EXPECT_TRUE(std::equal(payloads[i].begin(), payloads[i].end(),
                           bytes.begin() + static_cast<ptrdiff_t>(at + 36)));
  }
  std::string error;
  EXPECT_FALSE(test::ReadWithIndependentReader(path, &error).is_null())
      << error;
}

TEST_F(RecordStorageTest, FinishWithOnlyASessionLifeTableStaysUnfinished) {
  const base::FilePath path = Path("c.emvx");
  RecordStorage storage(&clock_);
  ASSERT_TRUE(storage.Create(path));
  RecordSessionLifeIndexObj life;
  life.session_id = 0;
  life.object_type = 0;
  life.time = 5000000;
  // The table below describes this begin object, and the independent reader refuses a table that
  // disagrees with the objects. So the payload is made from the same life record.
  ASSERT_EQ(storage.WriteObject(0, 0, 5000000, 0,
                                test::Payload(test::LifeRecordBytes(life))),
            36 + static_cast<int>(test::LifeRecordBytes(life).size()));
  // The table will start where writing stands now, right after the last object.
  const int64_t table_at = storage.Tell();
  ASSERT_TRUE(storage.Finish(nullptr, 0, &life, 1, nullptr, 0));
  storage.Close();
  const Bytes bytes = test::ReadFileBytes(path);
  EXPECT_EQ(DecodeBlockHeader(bytes.data() + table_at).type, 4u);
  bool missing = false;
  ASSERT_TRUE(CheckRecordFile(path, &missing));
  // Whether tables are missing is decided by the time index alone; a session life table by itself
  // does not make the record finished.
  EXPECT_TRUE(missing);
  std::string error;
  const auto summary = test::ReadWithIndependentReader(path, &error);
  ASSERT_FALSE(summary.is_null()) << error;
  EXPECT_EQ(summary["sessions"].size(), 1u);
}

TEST_F(RecordStorageTest, RoundTripThroughRegionsAndTheIndependentReader) {
  const base::FilePath path = Path("room.emvx");
  const test::SampleRecord written = test::WriteSampleRecord(path);
  ASSERT_FALSE(written.objects.empty());
  std::string error;
  const auto summary = test::ReadWithIndependentReader(path, &error);
  ASSERT_FALSE(summary.is_null()) << error;
  EXPECT_EQ(summary["objects"].size(), written.objects.size());
  EXPECT_EQ(summary["time_index"].size(), written.time_index.size());
  EXPECT_EQ(summary["sessions"].size(), 8u);
  EXPECT_EQ(summary["sessions"][1]["first"], "alice");
  EXPECT_EQ(summary["no_key"].size(), written.no_keys.size());
  const Bytes source = test::ReadFileBytes(path);

  // The reader is not a rubber stamp: a wrong back-link, a begin record
  // that disagrees with the table, or a checksum fault are each refused.
  const size_t second = static_cast<size_t>(written.objects[1].offset);
  // In the order named above: the last byte of the second block's back-link, the third byte of its
  // payload, and the sixth byte of the first object's own header.
  for (size_t at : {second + 7, second + 36 + 2, size_t{84 + 12 + 5}}) {
    SCOPED_TRACE(at);
    Bytes damaged = source;
    damaged[at] ^= 0x01;
    const base::FilePath bad = Path("damaged.emvx");
    test::WriteFileBytes(bad, damaged);
    EXPECT_TRUE(test::ReadWithIndependentReader(bad, &error).is_null());
  }

  // Everything at once, then 13 bytes, which splits headers and entries at odd places, then single
  // bytes.
  for (size_t piece : {size_t{1} << 20, size_t{13}, size_t{1}}) {
    SCOPED_TRACE(piece);
    RecordStorage copy;
    CopyByRegions(source, &copy, piece);
    // Table bytes count as received although they are not in the local file, so the sum reaches
    // the full size.
    EXPECT_EQ(copy.GetReceivedSize(), source.size());
    std::vector<RecordIndexObj> index;
    std::vector<RecordSessionLifeIndexObj> lives;
    std::vector<NoKeySessionIndexObj> no_keys;
    ASSERT_EQ(copy.ReadTimeIndex(&index), 0);
    ASSERT_EQ(copy.ReadSessionLifeTable(&lives), 0);
    ASSERT_EQ(copy.ReadNoKeyIndex(&no_keys), 0);
    EXPECT_EQ(index, written.time_index);
    EXPECT_EQ(lives, written.lives);
    EXPECT_EQ(no_keys, written.no_keys);
    EXPECT_EQ(copy.GetStartTime(), 1000000);
    // Last time less start time, 3.6 seconds here.
    EXPECT_EQ(copy.GetDuration(), 4600000 - 1000000);

    // Every object in order, then the tables walked over.
    int64_t offset = -1;
    uint32_t payload = 0;
    bool all = false;
    size_t seen = 0;
    // A payload of zero can mean an object without payload or no further whole object. The offset
    // tells them apart: below the first table it is still an object.
    while (copy.NextObject(&offset, &payload, &all) == 0 &&
           (payload > 0 || offset < copy.header().time_index_offset)) {
      ASSERT_LT(seen, written.objects.size());
      const auto& want = written.objects[seen++];
      ASSERT_EQ(offset, want.offset);
      ASSERT_EQ(payload, want.payload.size());
      uint32_t peek_length = 0;
      uint32_t type = 0;
      // Looks up length and type without copying the payload, and should agree with the walk and
      // with the read below.
      ASSERT_EQ(copy.PeekObject(offset, &peek_length, &type), 0);
      EXPECT_EQ(type, want.type);
      Bytes got(payload);
      uint32_t id = 0;
      int64_t time = 0;
      bool key = false;
      ASSERT_EQ(copy.ReadObject(offset, &id, &type, &time, &key, got.data(),
                                got.size()),
                0);
      EXPECT_EQ(got, want.payload);
      EXPECT_EQ(id, want.session_id);
      EXPECT_EQ(time, want.time);
      EXPECT_EQ(key, want.key);
      ASSERT_EQ(copy.ReadObjectTime(offset, &time), 0);
      EXPECT_EQ(time, want.time);
    }
    EXPECT_EQ(seen, written.objects.size());
    EXPECT_EQ(payload, 0u);
    // Set once the walk has passed the tables and reached the full size, not just when it finds
    // nothing more for now.
    EXPECT_TRUE(all);
    copy.CloseRegions();
  }
}

TEST_F(RecordStorageTest, RegionSideEdgeCases) {
  const base::FilePath path = Path("room.emvx");
  const test::SampleRecord written = test::WriteSampleRecord(path);
  const Bytes source = test::ReadFileBytes(path);
  RecordStorage copy;
  ASSERT_TRUE(copy.OpenForRegions(Path("copy.emvx")));
  // One storage holds one local file at a time; a second open needs the first to be closed.
  EXPECT_FALSE(copy.OpenForRegions(Path("other.emvx")));
  int64_t start = -1;
  int64_t length = -1;
  // The header region is 84 bytes, so a file size of 83 cannot hold it. The size may be set again
  // before the header arrives.
  copy.SetFileSize(83);
  EXPECT_EQ(copy.GetHeaderRegion(&start, &length), -1);
  copy.SetFileSize(84);
  ASSERT_EQ(copy.GetHeaderRegion(&start, &length), 0);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(length, 84);
  copy.SetFileSize(source.size());
  // Before the header: every read refuses.
  int64_t offset = -1;
  uint32_t payload = 0;
  bool all = false;
  std::vector<RecordIndexObj> index;
  EXPECT_EQ(copy.NextObject(&offset, &payload, &all), -1);
  EXPECT_EQ(copy.GetDuration(), -1);
  EXPECT_EQ(copy.GetTableRegion(&start, &length), -1);
  EXPECT_EQ(copy.GetDataRegion(&start, &length), -1);

  // The header parses only when the second piece completes it.
  ASSERT_EQ(copy.WriteDownloadedRegion(0, 84, 50, 0, source.data(), 50), 0);
  EXPECT_FALSE(copy.header_ready());
  ASSERT_EQ(copy.WriteDownloadedRegion(0, 84, 84, 50, source.data() + 50, 34),
            0);
  EXPECT_TRUE(copy.header_ready());
  // The header says where the tables are, but none of their bytes have come yet.
  EXPECT_EQ(copy.ReadTimeIndex(&index), -1);

  // A table piece never reaches the local file.
  ASSERT_EQ(copy.GetTableRegion(&start, &length), 0);
  ASSERT_EQ(copy.WriteDownloadedRegion(start, length, length, start,
                                       source.data() + start,
                                       static_cast<size_t>(length)),
            0);
  EXPECT_EQ(copy.GetLength(), 84);
  ASSERT_EQ(copy.ReadTimeIndex(&index), 0);
  EXPECT_EQ(index, written.time_index);

  // Only the first data block, and the second without its last byte.
  const int64_t second = written.objects[1].offset;
  const int64_t third = written.objects[2].offset;
  // The region reaches to the third object, but the piece stops one byte short, so the first block
  // is whole and the second is not.
  ASSERT_EQ(copy.WriteDownloadedRegion(84, third - 84, third - 85, 84,
                                       source.data() + 84,
                                       static_cast<size_t>(third - 85)),
            0);
  offset = -1;
  ASSERT_EQ(copy.NextObject(&offset, &payload, &all), 0);
  EXPECT_EQ(offset, 84);
  EXPECT_GT(payload, 0u);
  ASSERT_EQ(copy.NextObject(&offset, &payload, &all), 0);
  // The walk still moves on to the cut object and reports its place with a zero payload and |all|
  // unset: more is to come.
  EXPECT_EQ(offset, second);
  EXPECT_EQ(payload, 0u);
  EXPECT_FALSE(all);
  uint32_t type = 0;
  // Looking at the cut object is not an error either; the zero length is the sign that it cannot
  // be read yet.
  EXPECT_EQ(copy.PeekObject(second, &payload, &type), 0);
  EXPECT_EQ(payload, 0u);

  // Capacity one byte short, then exact.
  const Bytes& want = written.objects[0].payload;
  Bytes got(want.size());
  uint32_t id = 0;
  int64_t time = 0;
  bool key = false;
  EXPECT_EQ(
      copy.ReadObject(84, &id, &type, &time, &key, got.data(), want.size() - 1),
      -1);
  EXPECT_EQ(
      copy.ReadObject(84, &id, &type, &time, &key, got.data(), want.size()), 0);
  EXPECT_EQ(got, want);
  // The capacity is far above any need, so the missing last byte is the only ground for the
  // refusal.
  EXPECT_EQ(
      copy.ReadObject(second, &id, &type, &time, &key, got.data(), 1 << 20),
      -1);
}

TEST_F(RecordStorageTest, FilesWithoutTablesAndWithoutObjects) {
  // No tables: the last time falls back to the start time.
  RecordHeader header;
  header.start_time = 10;
  header.last_time = 99;
  Bytes bytes = test::RecordStart(header);
  const Bytes block = test::ObjectBlock(-80, 0, 1, 20, false, Bytes(4, 1));
  bytes.insert(bytes.end(), block.begin(), block.end());
  RecordStorage copy;
  ASSERT_TRUE(copy.OpenForRegions(Path("x.emvx")));
  copy.SetFileSize(bytes.size());
  ASSERT_EQ(copy.WriteDownloadedRegion(0, 84, 84, 0, bytes.data(), 84), 0);
  // The header's 99 is passed over because without a time index nothing vouches for it, so the
  // duration comes out as 0.
  EXPECT_EQ(copy.GetLastTime(), 10);
  EXPECT_EQ(copy.GetDuration(), 0);
  int64_t start = 0;
  int64_t length = 0;
  EXPECT_EQ(copy.GetTableRegion(&start, &length), -1);
  ASSERT_EQ(copy.GetDataRegion(&start, &length), 0);
  EXPECT_EQ(start, 84);
  EXPECT_EQ(length, static_cast<int64_t>(bytes.size()) - 84);
  copy.CloseRegions();

  // Tables but no objects: the data region runs to the full size.
  header.time_index_offset = 84;
  Bytes tables = test::RecordStart(header);
  uint8_t entry[12 + 24];
  EncodeBlockHeader({kTimeIndexBlock, -80, 24}, entry);
  EncodeIndexEntry({1, 84, 0}, entry + 12);
  tables.insert(tables.end(), entry, entry + sizeof(entry));
  // After closing its regions the same storage can take a new file, and the header of the first
  // must not linger.
  ASSERT_TRUE(copy.OpenForRegions(Path("y.emvx")));
  copy.SetFileSize(tables.size());
  ASSERT_EQ(copy.WriteDownloadedRegion(0, 84, 84, 0, tables.data(), 84), 0);
  ASSERT_EQ(copy.GetDataRegion(&start, &length), 0);
  // 120 - 84 = 36: the region takes in the table block rather than stopping short at length zero,
  // which has a meaning of its own when written.
  EXPECT_EQ(length, static_cast<int64_t>(tables.size()) - 84);
}

// A repaired copy takes the damaged file's start time, last time, table
// offsets and reserved values, but is written as what this program writes:
// version 1, whatever version the damaged header claimed.
TEST_F(RecordStorageTest, ARepairedCopyIsVersionOneWithTheDamagedFilesTimes) {
  RecordHeader damaged;
  damaged.version = 7;
  damaged.start_time = 0x0102030405060708;
  damaged.last_time = 0x1112131415161718;
  damaged.reserved[0] = 5;
  damaged.reserved[1] = -1;
  damaged.reserved[2] = 0x7F00000000000001;
  const Bytes start = test::RecordStart(damaged);
  const Bytes block = test::ObjectBlock(-80, 0, 1, 20, true, Bytes(4, 1));
  RecordStorage copy;
  ASSERT_TRUE(copy.OpenForRegions(Path("repaired.emvx")));
  copy.SetFileSize(start.size() + block.size());
  ASSERT_EQ(copy.WriteDownloadedRegion(0, 84, 84, 0, start.data(), 84), 0);
  EXPECT_EQ(copy.header().version, 1);
  ASSERT_EQ(
      copy.WriteDownloadedRegion(84, 0, 0, 84, block.data(), block.size()), 0);
  const RecordIndexObj entry{20, 84, 0};
  // Finishing works on a received copy as well: it appends the index after the last block and
  // rewrites the header in place.
  ASSERT_TRUE(copy.Finish(&entry, 1, nullptr, 0, nullptr, 0));
  copy.CloseRegions();

  const Bytes file = test::ReadFileBytes(Path("repaired.emvx"));
  ASSERT_GE(file.size(), 84u);
  // Positions are within the header body, which starts at 16: version at 2, start time at 4, last
  // time at 12, time index at 20, reserved values at 44.
  const auto field = [&](size_t at, size_t size) {
    return Bytes(file.begin() + 16 + at, file.begin() + 16 + at + size);
  };
  EXPECT_EQ(field(2, 2), (Bytes{0x00, 0x01}));
  EXPECT_EQ(field(4, 8),
            (Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}));
  // Without a time index the damaged header's last time is not believed:
  // the start time stands in.
  EXPECT_EQ(field(12, 8),
            (Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}));
  // The time index follows the one block.
  EXPECT_EQ(field(20, 8), (Bytes{0, 0, 0, 0, 0, 0, 0,
                                 static_cast<uint8_t>(84 + block.size())}));
  EXPECT_EQ(field(44, 24),
            (Bytes{0,    0,    0,    0,    0,    0,    0,    5,     //
                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  //
                   0x7F, 0,    0,    0,    0,    0,    0,    1}));
  // And its checksum holds.
  RecordHeader read;
  EXPECT_TRUE(DecodeRecordHeader(file.data() + 16, &read));
}

// One refused operation of the region side.
struct BoundCase {
  const char* name;
  RecordHeader header;
  uint64_t full_size;
  // A piece after the header was taken; region start -1 means none.
  int64_t region_start, region_length, file_offset;
  size_t piece_size;
};

TEST_F(RecordStorageTest, BoundsAreRefused) {
  auto header = [](int64_t ti, int64_t sl, int64_t nk) {
    RecordHeader h;
    h.time_index_offset = ti;
    h.session_life_offset = sl;
    h.no_key_offset = nk;
    return h;
  };
  const RecordHeader plain = header(0, 0, 0);
  // Tables run from 200 to the full size of 300, which makes 200 to 300 the one valid table
  // region.
  const RecordHeader tabled = header(200, 212, 0);
  // Some sums: a piece at 150 of 40 bytes ends at 190, past its region's end at 184; a region at
  // 84 of 300 bytes ends at 384, past 300; a table piece at 290 of 20 ends at 310. A table offset
  // equal to the full size is refused too, as nothing could stand there.
  const BoundCase cases[] = {
      {"time index before 84", header(50, 0, 0), 300, -1, 0, 0, 0},
      {"time index at the full size", header(300, 0, 0), 300, -1, 0, 0, 0},
      {"time index past the full size", header(400, 0, 0), 300, -1, 0, 0, 0},
      {"session life before the tables", header(200, 150, 0), 300, -1, 0, 0, 0},
      {"no-key at the full size", header(200, 0, 300), 300, -1, 0, 0, 0},
      {"65 MiB table region", header(100, 0, 0), 100 + (65u << 20), -1, 0, 0,
       0},
      {"data piece past its region", plain, 300, 84, 100, 150, 40},
      {"region past the full size", plain, 300, 84, 300, 84, 10},
      {"region before 84", plain, 300, 10, 50, 10, 5},
      {"piece before its region", plain, 300, 100, 100, 90, 20},
      {"repair form away from the end", plain, 300, 84, 0, 200, 10},
      {"table piece past its region", tabled, 300, 200, 100, 290, 20},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordStorage copy;
    ASSERT_TRUE(copy.OpenForRegions(Path("bounds.emvx")));
    copy.SetFileSize(c.full_size);
    const Bytes start = test::RecordStart(c.header);
    const int header_result =
        copy.WriteDownloadedRegion(0, 84, 84, 0, start.data(), 84);
    if (c.region_start < 0) {
      EXPECT_EQ(header_result, -1);
      // A header with impossible offsets is not half taken: the storage stays as if none had come.
      EXPECT_FALSE(copy.header_ready());
      continue;
    }
    ASSERT_EQ(header_result, 0);
    const uint64_t received = copy.GetReceivedSize();
    const Bytes piece(c.piece_size, 0xEE);
    EXPECT_EQ(
        copy.WriteDownloadedRegion(c.region_start, c.region_length, 0,
                                   c.file_offset, piece.data(), piece.size()),
        -1);
    // A refused piece changes neither the count nor the local file, so the caller can ask for the
    // region again.
    EXPECT_EQ(copy.GetReceivedSize(), received);
    EXPECT_EQ(copy.GetLength(), 84);
  }
}

TEST_F(RecordStorageTest, LyingTablesReadNothing) {
  // Header at 0..84, one object, then the table region at 120.
  RecordHeader h;
  // The one object has no payload and takes 36 bytes, 84 to 120. The index block is 12 + 24 bytes,
  // so the life table starts at 156.
  h.time_index_offset = 120;
  h.session_life_offset = 120 + 12 + 24;
  h.no_key_offset = 0;
  Bytes file = test::RecordStart(h);
  const Bytes block = test::ObjectBlock(-80, 0, 1, 20, false, {});
  file.insert(file.end(), block.begin(), block.end());
  auto table_region = [&](uint32_t index_body, uint32_t life_count,
                          uint32_t life_body) {
    // The index block with one entry, then the life block: its header, a 4-byte count and one
    // record of 23 bytes.
    Bytes tables(12 + 24 + 12 + 4 + 23);
    EncodeBlockHeader({kTimeIndexBlock, -36, index_body}, tables.data());
    EncodeIndexEntry({1, 84, 0}, tables.data() + 12);
    EncodeBlockHeader({kSessionLifeBlock, -36, life_body}, tables.data() + 36);
    // The count is big-endian and leads the block body, so an honest body is 4 + 23 = 27 bytes.
    tables[48] = static_cast<uint8_t>(life_count >> 24);
    tables[49] = static_cast<uint8_t>(life_count >> 16);
    tables[50] = static_cast<uint8_t>(life_count >> 8);
    tables[51] = static_cast<uint8_t>(life_count);
    // A record of 23 bytes: five 4-8 byte fields and three empty strings.
    return tables;
  };
  struct LieCase {
    const char* name;
    uint32_t index_body, life_count, life_body;
    bool index_ok, lives_ok;
  };
  // Each table is found through its own offset in the header, so a lie in one does not spoil the
  // other. A body of 28 runs one byte past the buffer; a count of 2 needs 46 bytes of records
  // where 23 are present.
  const LieCase cases[] = {
      {"honest", 24, 1, 27, true, true},
      {"index body past the buffer", 1000, 1, 27, false, true},
      {"life body past the buffer", 24, 1, 28, true, false},
      {"life count the body cannot hold", 24, 0x7FFFFFFF, 27, true, false},
      {"life count of 2", 24, 2, 27, true, false},
  };
  for (const LieCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes whole = file;
    const Bytes tables = table_region(c.index_body, c.life_count, c.life_body);
    whole.insert(whole.end(), tables.begin(), tables.end());
    RecordStorage copy;
    ASSERT_TRUE(copy.OpenForRegions(Path("lies.emvx")));
    copy.SetFileSize(whole.size());
    // The header is accepted although the tables lie: it can only judge offsets, and the table
    // contents are checked when they are read.
    ASSERT_EQ(copy.WriteDownloadedRegion(0, 84, 84, 0, whole.data(), 84), 0);
    const int64_t length = static_cast<int64_t>(whole.size()) - 120;
    ASSERT_EQ(
        copy.WriteDownloadedRegion(120, length, length, 120, whole.data() + 120,
                                   static_cast<size_t>(length)),
        0);
    std::vector<RecordIndexObj> index;
    std::vector<RecordSessionLifeIndexObj> lives;
    EXPECT_EQ(copy.ReadTimeIndex(&index), c.index_ok ? 0 : -1);
    // A failed read hands back no entries at all, not the ones that came before the fault.
    EXPECT_EQ(index.size(), c.index_ok ? 1u : 0u);
    EXPECT_EQ(copy.ReadSessionLifeTable(&lives), c.lives_ok ? 0 : -1);
    EXPECT_EQ(lives.size(), c.lives_ok ? 1u : 0u);
  }
}

// Objects of a record without tables, as its walk reads them.
struct WalkedObject {
  int64_t offset;
  uint32_t session_id;
  uint32_t type;
  int64_t time;
  bool key;
  Bytes payload;
  bool operator==(const WalkedObject& other) const {
    return offset == other.offset && session_id == other.session_id &&
           type == other.type && time == other.time && key == other.key &&
           payload == other.payload;
  }
};

// Payload sizes around the small windows of the tests below: one byte,
// one block short of, at and past 64 and 100 bytes, and far larger.
constexpr size_t kWindowPayloads[] = {1, 27, 63, 64, 65, 100, 5, 300, 2, 1000};
// 0 reads exactly what is asked; 36 holds only headers.
constexpr size_t kWindows[] = {0,   36,  64,
                               100, 128, RecordStorage::kDefaultReadWindow};

std::vector<WalkedObject> WriteWindowRecord(const base::FilePath& path,
                                            const base::TickClock* clock) {
  std::vector<WalkedObject> written;
  RecordStorage storage(clock);
  EXPECT_TRUE(storage.Create(path));
  for (size_t i = 0; i < std::size(kWindowPayloads); ++i) {
    // With 36 bytes of headers, payloads of 63, 64 and 65 make blocks of 99, 100 and 101 bytes,
    // around the window of 100; a payload of 27 makes 63, one less than the window of 64.
    Bytes payload(kWindowPayloads[i]);
    for (size_t j = 0; j < payload.size(); ++j)
      payload[j] = static_cast<uint8_t>(i * 7 + j);
    // The position is asked before the write, as it is the offset of the block about to be
    // written.
    const WalkedObject object{storage.Tell(),
                              static_cast<uint32_t>(i % 3),
                              DataObjectType(kVideo),
                              static_cast<int64_t>(1000 + i),
                              i % 2 == 0,
                              payload};
    EXPECT_GT(storage.WriteObject(object.session_id, object.type, object.time,
                                  object.key ? 1 : 0, test::Payload(payload)),
              0);
    written.push_back(object);
  }
  // No tables, so a copy has no table region and everything after the header is data.
  EXPECT_TRUE(storage.Finish(nullptr, 0, nullptr, 0, nullptr, 0));
  EXPECT_TRUE(storage.Close());
  return written;
}

// Every complete object from the first on; a refused read ends the walk.
std::vector<WalkedObject> Walk(RecordStorage* copy, bool* all) {
  std::vector<WalkedObject> seen;
  int64_t offset = -1;
  uint32_t payload = 0;
  // None of the written payloads is empty, so here a zero payload can only mean that no further
  // whole object is present.
  while (copy->NextObject(&offset, &payload, all) == 0 && payload > 0) {
    WalkedObject object{offset, 0, 0, 0, false, Bytes(payload)};
    uint32_t peeked = 0;
    uint32_t type = 0;
    EXPECT_EQ(copy->PeekObject(offset, &peeked, &type), 0);
    EXPECT_EQ(peeked, payload);
    // One byte short is refused wherever the payload lies.
    EXPECT_EQ(
        copy->ReadObject(offset, &object.session_id, &object.type, &object.time,
                         &object.key, object.payload.data(), payload - 1),
        -1);
    // The same object is read right after a refused read, which must not have disturbed the
    // storage's state.
    if (copy->ReadObject(offset, &object.session_id, &object.type, &object.time,
                         &object.key, object.payload.data(), payload) != 0) {
      ADD_FAILURE() << "object at " << offset << " unreadable";
      break;
    }
    EXPECT_EQ(object.type, type);
    seen.push_back(object);
  }
  return seen;
}

TEST_F(RecordStorageTest, ReadWindowEdgesGiveEveryObject) {
  const base::FilePath path = Path("window.emvx");
  const std::vector<WalkedObject> written = WriteWindowRecord(path, &clock_);
  std::string error;
  ASSERT_FALSE(test::ReadWithIndependentReader(path, &error).is_null())
      << error;
  const Bytes source = test::ReadFileBytes(path);
  for (size_t window : kWindows) {
    SCOPED_TRACE(window);
    // The receiving side takes no time from a clock, so none is given. The table limit keeps its
    // default and only the read window varies.
    RecordStorage copy(nullptr, RecordStorage::kDefaultMaxTableRegion, window);
    CopyByRegions(source, &copy, size_t{1} << 20);
    bool all = false;
    EXPECT_EQ(Walk(&copy, &all), written);
    EXPECT_TRUE(all);
    // Reads behind and after the window's place, then the first again.
    int64_t time = 0;
    // The walk leaves the window near the end; going to the last object and then the first makes
    // it move backwards.
    ASSERT_EQ(copy.ReadObjectTime(written.back().offset, &time), 0);
    EXPECT_EQ(time, written.back().time);
    ASSERT_EQ(copy.ReadObjectTime(written.front().offset, &time), 0);
    EXPECT_EQ(time, written.front().time);
    // Past the end and mid-object offsets read nothing.
    EXPECT_EQ(
        copy.ReadObjectTime(static_cast<int64_t>(source.size()) - 35, &time),
        -1);
    // One byte into a block the fields are shifted and do not form an object header.
    EXPECT_EQ(copy.ReadObjectTime(written[3].offset + 1, &time), -1);
    copy.CloseRegions();
  }
}

// Every object from the first on, read in runs of at most |capacity|
// bytes; each run's objects are checked against the bytes it read.
std::vector<WalkedObject> WalkRuns(RecordStorage* copy,
                                   size_t capacity,
                                   int* runs) {
  std::vector<WalkedObject> seen;
  Bytes buffer(capacity);
  std::vector<RecordStorage::RunObject> objects;
  *runs = 0;
  // A run returns the bytes it took, which end at a block border, so adding them gives the start
  // of the next run. It returns 0 when not even one whole block is there or fits the buffer.
  for (int64_t offset = 84;;) {
    objects.clear();
    const int64_t read =
        copy->ReadObjectRun(offset, buffer.data(), capacity, &objects);
    EXPECT_GE(read, 0);
    EXPECT_LE(read, static_cast<int64_t>(capacity));
    if (read <= 0)
      break;
    ++*runs;
    for (const RecordStorage::RunObject& object : objects) {
      // Payloads are given as places in the caller's buffer and must lie within the bytes that
      // this run read.
      EXPECT_LE(object.payload_offset + object.payload_length,
                static_cast<size_t>(read));
      const uint8_t* payload = buffer.data() + object.payload_offset;
      seen.push_back({object.block_offset, object.session_id,
                      object.object_type, object.time, object.key,
                      Bytes(payload, payload + object.payload_length)});
    }
    offset += read;
  }
  return seen;
}

TEST_F(RecordStorageTest, ObjectRunsGiveEveryWholeObjectInPlace) {
  const base::FilePath path = Path("window.emvx");
  const std::vector<WalkedObject> written = WriteWindowRecord(path, &clock_);
  const Bytes source = test::ReadFileBytes(path);
  // 37 bytes. With just that capacity the first run takes one object; the second block needs 63,
  // so the next run returns 0 and the walk ends there.
  const size_t first_block = 36 + kWindowPayloads[0];
  const size_t largest_block = 36 + 1000;
  struct Case {
    const char* what;
    size_t capacity;
    // Whether the whole file is there, or it ends a byte into the tables.
    bool cut;
    size_t objects;
  } kCases[] = {
      {"one read of everything", source.size(), false, written.size()},
      {"the largest block at a time", largest_block, false, written.size()},
      {"a block one byte short", first_block - 1, false, 0},
      {"exactly the first block", first_block, false, 1},
      {"a file cut inside its last object", source.size(), true,
       written.size() - 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    RecordStorage copy;
    ASSERT_TRUE(copy.OpenForRegions(Path("copy.emvx")));
    copy.SetFileSize(source.size());
    Deliver(source, &copy, 0, 84, 84);
    // Cut, the last block keeps 40 bytes: both its headers and 4 of its 1000 payload bytes, so its
    // size is known but it is not whole.
    const int64_t end = c.cut ? written.back().offset + 40
                              : static_cast<int64_t>(source.size());
    Deliver(source, &copy, 84, end - 84, 4096);
    int runs = 0;
    const std::vector<WalkedObject> seen = WalkRuns(&copy, c.capacity, &runs);
    ASSERT_EQ(seen.size(), c.objects);
    // The objects seen must be the first ones written, in order; their number was checked just
    // above.
    EXPECT_TRUE(std::equal(seen.begin(), seen.end(), written.begin()));
    // Room for everything must not be split over several runs. The cut file has the same capacity
    // and also takes one run.
    if (c.capacity == source.size()) {
      EXPECT_EQ(runs, 1);
    }
    copy.CloseRegions();
  }
}

TEST_F(RecordStorageTest, ReadWindowFollowsAFileThatEndsMidObject) {
  const base::FilePath path = Path("window.emvx");
  const std::vector<WalkedObject> written = WriteWindowRecord(path, &clock_);
  const Bytes source = test::ReadFileBytes(path);
  const int64_t size = static_cast<int64_t>(source.size());
  constexpr int64_t kPiece = 50;
  for (size_t window : kWindows) {
    SCOPED_TRACE(window);
    // In file order: each walk ends before the object the file cuts; in
    // reverse order every piece lands before bytes already read.
    for (bool reverse : {false, true}) {
      SCOPED_TRACE(reverse);
      RecordStorage copy(nullptr, RecordStorage::kDefaultMaxTableRegion,
                         window);
      ASSERT_TRUE(copy.OpenForRegions(Path("copy.emvx")));
      copy.SetFileSize(source.size());
      Deliver(source, &copy, 0, 84, 84);
      std::vector<int64_t> starts;
      // Pieces of 50 bytes take no notice of block borders and cut through headers as well as
      // payloads.
      for (int64_t at = 84; at < size; at += kPiece)
        starts.push_back(at);
      if (reverse)
        std::reverse(starts.begin(), starts.end());
      for (int64_t at : starts) {
        const int64_t n = std::min(kPiece, size - at);
        ASSERT_EQ(
            copy.WriteDownloadedRegion(84, size - 84, 0, at, source.data() + at,
                                       static_cast<size_t>(n)),
            0);
        bool all = false;
        if (reverse) {
          // Until the first piece lands the start is a hole of zeros and
          // the walk reads whatever it finds there; only the final walk
          // below is checked.
          int64_t offset = -1;
          uint32_t payload = 0;
          Bytes buffer(4096);
          // The bytes found there mean nothing, so the walk has a limit of its own. It is done to
          // fill the read window with data that later pieces overwrite.
          for (int i = 0;
               i < 100 && copy.NextObject(&offset, &payload, &all) == 0 &&
               payload > 0;
               ++i) {
            uint32_t id = 0;
            uint32_t type = 0;
            int64_t time = 0;
            bool key = false;
            copy.ReadObject(offset, &id, &type, &time, &key, buffer.data(),
                            buffer.size());
          }
          continue;
        }
        // Each piece is followed by a full walk, so a window filled at the old end of the file has
        // to take notice of the bytes added since.
        const std::vector<WalkedObject> seen = Walk(&copy, &all);
        std::vector<WalkedObject> complete;
        for (size_t i = 0; i < written.size(); ++i) {
          const int64_t end =
              i + 1 < written.size() ? written[i + 1].offset : size;
          // An object ending exactly at the last byte present counts. The first piece ends at 134
          // and holds one object, which ends at 121; the second piece ends at 184, just where the
          // second object ends, and gives two.
          if (end <= at + n)
            complete.push_back(written[i]);
        }
        EXPECT_EQ(seen, complete);
        // The walk is complete only with the last piece, even when an earlier piece happens to end
        // on a block border.
        EXPECT_EQ(all, at + n == size);
        if (complete.size() < written.size()) {
          uint8_t byte = 0;
          uint32_t id = 0;
          uint32_t type = 0;
          int64_t time = 0;
          bool key = false;
          // The first object not yet whole is refused for its missing bytes: the capacity given is
          // larger than any payload here.
          EXPECT_EQ(copy.ReadObject(written[complete.size()].offset, &id, &type,
                                    &time, &key, &byte, 1 << 20),
                    -1);
        }
      }
      bool all = false;
      // After the reverse order this shows that no zeros read earlier from the hole are still
      // handed out in place of the bytes that came later.
      EXPECT_EQ(Walk(&copy, &all), written);
      EXPECT_TRUE(all);
      // The file has no tables, so every byte of it belongs in the local copy.
      EXPECT_EQ(copy.GetLength(), size);
      copy.CloseRegions();
    }
  }
}

}  // namespace
}  // namespace rec
