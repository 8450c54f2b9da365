/*
 * Feeds record bytes to Repair in chunks of many sizes and compares the tables it fills, and the
 * blocks it copies, with what a recorder wrote. The fixture writes a finished sample record and
 * derives from it the file a killed recorder would leave; the tests pass that file, or a damaged
 * or hand-built one, through Run or straight to ParseBlocks. A destination gets its 84 header
 * bytes before the first chunk, because the blocks are appended behind them. Tables are added by
 * Finish after a parse that returned 0, so a failed parse leaves just the header and the blocks
 * taken over before the stop.
 */
#include "meeting/conference/play/repair/repair.h"

#include <algorithm>
#include <string>

#include "core/kit/base/bind.h"
#include "core/kit/base/ref_counted_memory.h"
#include "core/kit/base/scoped_temp_dir.h"
#include "core/kit/base/simple_test_tick_clock.h"
#include "core/kit/base/thread.h"
#include "core/kit/base/waitable_event.h"
#include "gtest/gtest.h"
#include "meeting/conference/play/play_track_interfaces.h"
#include "meeting/conference/record/conf_record_impl.h"
#include "meeting/conference/record/tests/support/record_file_reader.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace play {
namespace {

using rec::test::Bytes;

// What remains of one Run after its Repair and destination are gone. Repair fills the three
// vectors while it parses, so they may hold entries even when |result| is -1; |file| has tables
// only when it is 0.
struct Repaired {
  int result = 0;
  size_t pending = 0;
  Bytes file;
  std::vector<rec::RecordIndexObj> index;
  std::vector<rec::RecordSessionLifeIndexObj> lives;
  std::vector<rec::NoKeySessionIndexObj> no_keys;
};

// |unfinished_| is |finished_| cut at |tables_at_| with some header fields reset, so the block
// offsets in |written_| are valid in both.
class RepairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    source_ = dir_.GetPath().Append("source.emvx");
    written_ = rec::test::WriteSampleRecord(source_);
    finished_ = rec::test::ReadFileBytes(source_);
    // What a killed recorder leaves: no tables, header offsets 0.
    rec::RecordHeader header;
    // The record header starts 16 bytes into the file. Its time-index offset tells where the
    // object blocks end, so it is read before the offsets are cleared below.
    ASSERT_TRUE(rec::DecodeRecordHeader(finished_.data() + 16, &header));
    tables_at_ = static_cast<size_t>(header.time_index_offset);
    unfinished_.assign(finished_.begin(), finished_.begin() + tables_at_);
    // With the last time reset as well, the comparison with |finished_| passes only if the repair
    // works that time out again from the blocks.
    header.last_time = header.start_time;
    header.time_index_offset = 0;
    header.session_life_offset = 0;
    header.no_key_offset = 0;
    rec::EncodeRecordHeader(header, unfinished_.data() + 16);
  }

  // Repairs |bytes| fed from offset 84 in chunks of |chunk| bytes and
  // finishes the destination when the parse did not fail.
  Repaired Run(const Bytes& bytes,
               size_t chunk,
               uint32_t max_object_size = rec::kDefaultMaxObjectSize) {
    Repaired out;
    // Each Run of a test uses this same path, so the exact size checks in CorruptionTable hold
    // only if nothing of the previous run's file is left.
    const base::FilePath path = dir_.GetPath().Append("repaired.emvx");
    rec::RecordStorage destination;
    // Run returns a value, so it can use only EXPECT_ here: a failing ASSERT_ needs a function
    // that returns void.
    EXPECT_TRUE(destination.OpenForRegions(path));
    destination.SetFileSize(bytes.size());
    EXPECT_EQ(destination.WriteDownloadedRegion(0, 84, 84, 0, bytes.data(), 84),
              0);
    Repair repair(&out.index, &out.lives, &out.no_keys, max_object_size);
    // Stops at the first failing chunk, as the caller of a repair would; what was copied and what
    // is pending then show the state at the failure.
    for (size_t at = 84; at < bytes.size() && out.result == 0;) {
      const size_t n = std::min(chunk, bytes.size() - at);
      bool progressed = false;
      out.result =
          repair.ParseBlocks(bytes.data() + at, n, &destination, &progressed);
      at += n;
    }
    out.pending = repair.pending_size();
    // Finishing after a failure would append tables and hide where the copy stopped, which the
    // corruption cases check by the file's size.
    if (out.result == 0) {
      EXPECT_TRUE(destination.Finish(out.index.data(), out.index.size(),
                                     out.lives.data(), out.lives.size(),
                                     out.no_keys.data(), out.no_keys.size()));
    }
    destination.CloseRegions();
    out.file = rec::test::ReadFileBytes(path);
    return out;
  }

  // A destination holding the unfinished file's 84 header bytes.
  void OpenDestination(const std::string& name,
                       rec::RecordStorage* destination) {
    // A failed ASSERT_ leaves only this helper, not the test that called it.
    ASSERT_TRUE(destination->OpenForRegions(dir_.GetPath().Append(name)));
    destination->SetFileSize(unfinished_.size());
    ASSERT_EQ(destination->WriteDownloadedRegion(0, 84, 84, 0,
                                                 unfinished_.data(), 84),
              0);
  }

  base::ScopedTempDir dir_;
  base::FilePath source_;
  rec::test::SampleRecord written_;
  Bytes finished_;
  Bytes unfinished_;
  size_t tables_at_ = 0;
};

TEST_F(RepairTest, AnyChunkingRebuildsTheRecordersTablesAndBytes) {
  const size_t whole = unfinished_.size();
  // 36 bytes is a block header (12) plus an object header (24), so chunks of 35 and 36 end just
  // before and just at the end of the first block's headers. The last size delivers everything in
  // one call.
  for (size_t chunk : {size_t{1}, size_t{35}, size_t{36}, size_t{4096},
                       size_t{32768}, whole}) {
    SCOPED_TRACE(chunk);
    const Repaired out = Run(unfinished_, chunk);
    ASSERT_EQ(out.result, 0);
    EXPECT_EQ(out.pending, 0u);
    EXPECT_EQ(out.index, written_.time_index);
    EXPECT_EQ(out.lives, written_.lives);
    EXPECT_EQ(out.no_keys, written_.no_keys);
    // Blocks copied byte for byte, and the same tables and header.
    EXPECT_TRUE(out.file == finished_);
  }
  // This is the file left by the last pass of the loop. Reading it with separate code guards
  // against a mistake that the writing and the repairing code share.
  const base::FilePath path = dir_.GetPath().Append("repaired.emvx");
  std::string error;
  EXPECT_FALSE(rec::test::ReadWithIndependentReader(path, &error).is_null())
      << error;
}

TEST_F(RepairTest, ProgressAndPendingBytes) {
  rec::RecordStorage destination;
  OpenDestination("p.emvx", &destination);
  std::vector<rec::RecordIndexObj> index;
  std::vector<rec::RecordSessionLifeIndexObj> lives;
  std::vector<rec::NoKeySessionIndexObj> no_keys;
  Repair repair(&index, &lives, &no_keys);
  // Starts as true so that the check below proves ParseBlocks clears it when no block is complete.
  bool progressed = true;
  // 35 bytes are one short of the two headers, so nothing can be copied yet and the destination
  // stays at its 84 bytes.
  ASSERT_EQ(repair.ParseBlocks(unfinished_.data() + 84, 35, &destination,
                               &progressed),
            0);
  EXPECT_FALSE(progressed);
  EXPECT_EQ(repair.pending_size(), 35u);
  EXPECT_EQ(destination.GetLength(), 84);
  // The rest of the first block, exactly to its end.
  const size_t first_end = static_cast<size_t>(written_.objects[1].offset);
  ASSERT_EQ(repair.ParseBlocks(unfinished_.data() + 84 + 35,
                               first_end - 84 - 35, &destination, &progressed),
            0);
  EXPECT_TRUE(progressed);
  EXPECT_EQ(repair.pending_size(), 0u);
  EXPECT_EQ(destination.GetLength(), static_cast<int64_t>(first_end));
  // The first block is a begin, so taking it over adds its session-life record at once, without
  // waiting for the end.
  EXPECT_EQ(lives.size(), 1u);
}

struct Corruption {
  const char* name;
  Bytes bytes;
  int result;
  // Bytes of the source copied to the destination before the stop (the
  // destination is not finished on -1).
  size_t copied;
  // Checked only for result 0.
  size_t pending;
};

TEST_F(RepairTest, CorruptionTable) {
  // The damage is put in the third block so that two good blocks come before it: they have to be
  // copied even when they arrive in the same chunk as the damage.
  const size_t third = static_cast<size_t>(written_.objects[2].offset);
  const size_t fourth = static_cast<size_t>(written_.objects[3].offset);
  auto cut = [&](size_t at) {
    return Bytes(unfinished_.begin(), unfinished_.begin() + at);
  };
  auto flip = [&](size_t at) {
    Bytes bytes = unfinished_;
    bytes[at] ^= 0x04;
    return bytes;
  };
  // Changes only the length in the third block's header; the bytes behind it stay where they were.
  auto body_length = [&](uint32_t length) {
    Bytes bytes = unfinished_;
    rec::BlockHeader block = rec::DecodeBlockHeader(bytes.data() + third);
    block.body_length = length;
    rec::EncodeBlockHeader(block, bytes.data() + third);
    return bytes;
  };
  // A huge length has to be refused at once, or the parser would wait for bytes that do not come.
  // 23 is one less than the 24-byte object header that a body begins with. For the length that is
  // one short, |copied| is |third|, so the mismatch has to be noticed in that block and not at the
  // next one.
  std::vector<Corruption> cases = {
      {"tables after the objects", finished_, -1, tables_at_, 0},
      {"body length 0xFFFFFFFF", body_length(0xFFFFFFFF), -1, third, 0},
      {"body length 23", body_length(23), -1, third, 0},
      {"body length one short",
       body_length(
           rec::DecodeBlockHeader(unfinished_.data() + third).body_length - 1),
       -1, third, 0},
  };
  // Flips a bit in every second byte of the object header, which follows the 12-byte block header:
  // offsets 12, 14 and so on up to 34 in the block.
  for (size_t field = 0; field < 24; field += 2) {
    cases.push_back(
        {"object header bit", flip(third + 12 + field), -1, third, 0});
  }
  // Cuts at and next to the header sizes 12 and 36, on both sides of the start of the fourth
  // block.
  for (long delta : {-36L, -35L, -12L, -11L, -1L, 1L, 11L, 12L, 35L, 36L}) {
    const size_t at = static_cast<size_t>(static_cast<long>(fourth) + delta);
    const size_t boundary = delta < 0 ? third : fourth;
    // With delta -1 the third block lacks its last byte, so copying stops at |third| and fourth -
    // third - 1 bytes are pending. With delta 11 the third block is copied and 11 bytes of the
    // fourth are pending. A cut is no error, as more bytes could follow.
    cases.push_back({"cut", cut(at), 0, boundary, at - boundary});
  }
  cases.push_back({"cut at a boundary", cut(fourth), 0, fourth, 0});
  // Blocks are taken over a chunk's worth at a time: the stop is the same
  // whether the damage lies inside the first chunk, straddles two or comes
  // in a chunk of its own.
  for (const Corruption& c : cases) {
    for (size_t chunk :
         {size_t{1}, size_t{36}, size_t{100}, size_t{4096}, c.bytes.size()}) {
      SCOPED_TRACE(std::string(c.name) + " in chunks of " +
                   std::to_string(chunk));
      const Repaired out = Run(c.bytes, chunk);
      EXPECT_EQ(out.result, c.result);
      // After a failure the pending count depends on how much the last chunk brought, so it is
      // compared with itself there.
      EXPECT_EQ(out.pending, c.result == 0 ? c.pending : out.pending);
      // The comparison starts at 84 because Finish updates the header. The finished file goes on
      // with its tables, hence only a lower bound for its size.
      if (c.result == 0) {
        ASSERT_GE(out.file.size(), c.copied);
        EXPECT_TRUE(std::equal(out.file.begin() + 84,
                               out.file.begin() + c.copied,
                               finished_.begin() + 84));
      } else {
        EXPECT_EQ(out.file.size(), c.copied);
        EXPECT_TRUE(std::equal(out.file.begin() + 84, out.file.end(),
                               c.bytes.begin() + 84));
      }
    }
  }
  // Above a lower object bound, the first block is not an object block.
  EXPECT_EQ(Run(unfinished_, 4096, 30).result, -1);
}

TEST_F(RepairTest, ADestinationThatTakesNoBlocksFailsTheParse) {
  rec::RecordStorage destination;
  OpenDestination("gone.emvx", &destination);
  // The bytes fed below are good; only the copy can fail, so -1 also stands for a destination that
  // cannot be written.
  destination.CloseRegions();
  std::vector<rec::RecordIndexObj> index;
  std::vector<rec::RecordSessionLifeIndexObj> lives;
  std::vector<rec::NoKeySessionIndexObj> no_keys;
  Repair repair(&index, &lives, &no_keys);
  bool progressed = true;
  // Whole blocks that cannot be copied are not taken over as if they were.
  EXPECT_EQ(repair.ParseBlocks(unfinished_.data() + 84, unfinished_.size() - 84,
                               &destination, &progressed),
            -1);
  EXPECT_FALSE(progressed);
}

TEST_F(RepairTest, LifeRecordsThatCannotBeRead) {
  rec::RecordHeader header;
  header.start_time = 1;
  Bytes file = rec::test::RecordStart(header);
  // Object type 3 is a begin and 5 an end; the payload is passed separately, so a block can be
  // well formed around a payload that cannot be read.
  auto add = [&](uint32_t id, uint32_t type, const Bytes& payload) {
    const Bytes block =
        rec::test::ObjectBlock(-80, id, type, 5, false, payload);
    file.insert(file.end(), block.begin(), block.end());
  };
  rec::RecordSessionLifeIndexObj life;
  life.session_id = 1;
  life.kind = rec::kVoice;
  life.object_type = 3;
  life.first_name = "a";
  const Bytes record = rec::test::LifeRecordBytes(life);
  Bytes lying = record;
  lying[20] = 0x7F;           // first name claims 127 bytes
  add(1, 3, Bytes{1, 2, 3});  // cut begin record
  add(1, 3, lying);           // lying string length
  add(2, 5, record);          // end without a begin
  add(1, 3, record);          // a good begin
  add(1, 3, record);          // again: replaces the open one
  add(1, 5, Bytes{9});        // a cut end leaves it open
  add(1, 4, Bytes{7, 7});
  std::vector<rec::RecordIndexObj> index;
  std::vector<rec::RecordSessionLifeIndexObj> lives;
  std::vector<rec::NoKeySessionIndexObj> no_keys;
  rec::RecordStorage destination;
  ASSERT_TRUE(destination.OpenForRegions(dir_.GetPath().Append("l.emvx")));
  destination.SetFileSize(file.size());
  ASSERT_EQ(destination.WriteDownloadedRegion(0, 84, 84, 0, file.data(), 84),
            0);
  Repair repair(&index, &lives, &no_keys);
  bool progressed = false;
  ASSERT_EQ(repair.ParseBlocks(file.data() + 84, file.size() - 84, &destination,
                               &progressed),
            0);
  // All seven blocks are copied, whether or not their payloads could be read.
  EXPECT_EQ(destination.GetLength(), static_cast<int64_t>(file.size()));
  // Only the two good begins are listed. The second replaces the open session but does not remove
  // the first one's record, and neither the end without a begin nor the cut end adds one.
  ASSERT_EQ(lives.size(), 2u);
  EXPECT_EQ(lives[0], life);
  EXPECT_EQ(lives[1], life);
}

// A record of hundreds of thousands of begins without ends (300,000 held
// 801 MB, and every key block looked through all open sessions): as in
// play, at most kMaxOpenSessions are open at once, and further begins are
// left out of the tables until sessions end; every block is still copied.
TEST_F(RepairTest, BeginsBeyondTheOpenSessionBoundAreLeftOutOfTheTables) {
  rec::RecordHeader header;
  header.start_time = 1;
  Bytes file = rec::test::RecordStart(header);
  auto add = [&](uint32_t id, uint32_t type, const Bytes& payload) {
    const Bytes block = rec::test::ObjectBlock(-80, id, type, 5, true, payload);
    file.insert(file.end(), block.begin(), block.end());
  };
  // Has to be larger than kMaxOpenSessions, or no begin would be left out.
  constexpr uint32_t kBegins = 20000;
  rec::RecordSessionLifeIndexObj life;
  life.kind = rec::kVoice;
  life.first_name = "a";
  for (uint32_t id = 1; id <= kBegins; ++id) {
    life.session_id = id;
    life.object_type = 3;
    add(id, 3, rec::test::LifeRecordBytes(life));
  }
  // The end of a taken session makes room for one more.
  life.session_id = 1;
  life.object_type = 5;
  add(1, 5, rec::test::LifeRecordBytes(life));
  life.session_id = kBegins + 1;
  life.object_type = 3;
  add(kBegins + 1, 3, rec::test::LifeRecordBytes(life));
  add(kBegins + 1, 4, Bytes{7});
  const Repaired out = Run(file, 1 << 16);
  ASSERT_EQ(out.result, 0);
  EXPECT_EQ(out.pending, 0u);
  // The begins that fitted, then the end of session 1, then the begin of session 20001 that took
  // its place. Sessions between the bound and 20000 do not appear, even after room was made.
  ASSERT_EQ(out.lives.size(), kMaxOpenSessions + 2);
  for (size_t i = 0; i < kMaxOpenSessions; ++i)
    EXPECT_EQ(out.lives[i].session_id, i + 1);
  EXPECT_EQ(out.lives[kMaxOpenSessions].session_id, 1u);
  EXPECT_EQ(out.lives[kMaxOpenSessions + 1].session_id, kBegins + 1);
  // Every block reached the copy.
  ASSERT_GE(out.file.size(), file.size());
  EXPECT_TRUE(std::equal(file.begin() + 84, file.end(), out.file.begin() + 84));
}

}  // namespace
}  // namespace play

namespace play {
namespace {

TEST_F(RepairTest, RecordersOwnFileRepairsToItsTablesButTheDesktopShare) {
  base::Thread thread("test record");
  ASSERT_TRUE(thread.Start());
  base::SimpleTestTickClock clock;
  // A clock moved by hand gives the samples fixed times, 130 ms apart, whatever the speed of the
  // machine.
  clock.SetNowTicks(base::TimeTicks::FromInternalValue(7000000));
  const base::FilePath path = dir_.GetPath().Append("recorder.emvx");
  {
    rec::ConfRecorderOptions options;
    options.clock = &clock;
    options.task_runner = thread.task_runner();
    scoped_refptr<rec::IRecorder> recorder = rec::CreateConfRecorder(options);
    ASSERT_EQ(recorder->Open(path), 0);
    const uint8_t kinds[] = {rec::kVoice, rec::kVideo, rec::kWhiteboard,
                             rec::kDesktopShare, rec::kBusiness};
    std::vector<int32_t> ids;
    for (uint8_t kind : kinds) {
      int32_t id = -1;
      recorder->AddSession(kind, 1, "user" + std::to_string(kind), "U", &id);
      ids.push_back(id);
    }
    for (int i = 0; i < 40; ++i) {
      for (size_t k = 0; k < ids.size(); ++k) {
        // Only video gets key samples, at steps 0, 10, 20 and 30, so the file has both keyed and
        // unkeyed sessions for the index and the no-key table.
        const bool key = kinds[k] == rec::kVideo && i % 10 == 0;
        std::vector<unsigned char> bytes(10 + i, static_cast<uint8_t>(k));
        recorder->RecordData(
            ids[k], base::MakeRefCounted<base::RefCountedBytes>(bytes), key);
      }
      // Tasks already queued on the recorder's thread run before this one, so the clock does not
      // move on while they are still waiting.
      base::WaitableEvent done;
      thread.task_runner()->PostTask(
          FROM_HERE, base::BindOnce(&base::WaitableEvent::Signal,
                                    base::Unretained(&done)));
      done.Wait();
      clock.Advance(base::TimeDelta::FromMilliseconds(130));
    }
    recorder->RemoveSession(ids[0]);
    thread.Stop();
  }
  // The recorder's own tables.
  const Bytes finished = rec::test::ReadFileBytes(path);
  rec::RecordStorage reader;
  ASSERT_TRUE(reader.OpenForRegions(dir_.GetPath().Append("read.emvx")));
  reader.SetFileSize(finished.size());
  ASSERT_EQ(reader.WriteDownloadedRegion(0, 84, 84, 0, finished.data(), 84), 0);
  int64_t start = 0;
  int64_t length = 0;
  // The table region is found through the header, so the 84 bytes have to be stored first, and the
  // tables themselves before the Read calls below.
  ASSERT_EQ(reader.GetTableRegion(&start, &length), 0);
  ASSERT_EQ(reader.WriteDownloadedRegion(start, length, length, start,
                                         finished.data() + start,
                                         static_cast<size_t>(length)),
            0);
  std::vector<rec::RecordIndexObj> index;
  std::vector<rec::RecordSessionLifeIndexObj> lives;
  std::vector<rec::NoKeySessionIndexObj> no_keys;
  ASSERT_EQ(reader.ReadTimeIndex(&index), 0);
  ASSERT_EQ(reader.ReadSessionLifeTable(&lives), 0);
  ASSERT_EQ(reader.ReadNoKeyIndex(&no_keys), 0);
  ASSERT_EQ(lives.size(), 12u);
  std::vector<rec::RecordSessionLifeIndexObj> without_share;
  for (const auto& life : lives)
    if (life.kind != rec::kDesktopShare)
      without_share.push_back(life);

  Bytes unfinished(finished.begin(), finished.begin() + start);
  rec::RecordHeader header;
  ASSERT_TRUE(rec::DecodeRecordHeader(unfinished.data() + 16, &header));
  // The last time is not reset here: this test compares tables, not file bytes, which differ
  // anyway once the desktop share is missing from the session-life table.
  header.time_index_offset = 0;
  header.session_life_offset = 0;
  header.no_key_offset = 0;
  rec::EncodeRecordHeader(header, unfinished.data() + 16);
  for (size_t chunk : {size_t{36}, size_t{4096}, unfinished.size()}) {
    SCOPED_TRACE(chunk);
    const Repaired out = Run(unfinished, chunk);
    ASSERT_EQ(out.result, 0);
    // Leaving out the desktop share affects only the session-life table; the time index and the
    // no-key entries have to match the recorder's in full.
    EXPECT_EQ(out.index, index);
    EXPECT_EQ(out.no_keys, no_keys);
    EXPECT_EQ(out.lives, without_share);
  }
  std::string error;
  EXPECT_FALSE(rec::test::ReadWithIndependentReader(
                   dir_.GetPath().Append("repaired.emvx"), &error)
                   .is_null())
      << error;
}

}  // namespace
}  // namespace play
