/*
 * Checks the byte layout of the record header, object blocks and index entries, and the quick
 * check of a file on the disk. Helpers build valid bytes and change one thing in them, so a case
 * fails for one reason. Bit flips show what the checksums cover: the header bodies, but not the
 * payload. The parser's three answers matter to its callers: a whole block, not enough bytes yet,
 * or no object block at all.
 */
#include "meeting/conference/record/record_format.h"

#include <cstring>

#include "core/kit/base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/conference/record/tests/support/record_test_files.h"

namespace rec {
namespace {

using test::Bytes;
using test::ObjectBlock;
using test::RecordStart;

// The table offsets stay at zero, which describes an unfinished record. The nonzero reserved value
// shows up a codec that loses that field.
RecordHeader SomeHeader() {
  RecordHeader header;
  header.start_time = 123456789;
  header.last_time = 223456789;
  header.reserved[1] = 7;
  return header;
}

struct CheckCase {
  const char* name;
  Bytes bytes;
  bool passes;
  // Compared only for cases that pass.
  bool tables_missing;
};

Bytes WithVersion(uint16_t version) {
  RecordHeader header = SomeHeader();
  header.version = version;
  Bytes bytes = RecordStart(header);
  // A file of exactly 84 bytes does not pass, so one more byte is added to leave the version as
  // the only thing under test.
  bytes.push_back(0);
  return bytes;
}

Bytes WithFirstBlock(uint32_t type, uint32_t length) {
  Bytes bytes = RecordStart(SomeHeader());
  // The first block header follows the 4-byte magic. Only it is rewritten, so the header body and
  // its checksum stay valid.
  EncodeBlockHeader({type, 0, length}, bytes.data() + 4);
  bytes.push_back(0);
  return bytes;
}

TEST(RecordFormatTest, CheckRecordFileCases) {
  RecordHeader finished = SomeHeader();
  // The check goes by the offset in the header: with 84 the tables count as present, although only
  // a zero byte stands there.
  finished.time_index_offset = 84;
  Bytes finished_bytes = RecordStart(finished);
  finished_bytes.push_back(0);
  Bytes upper = WithVersion(1);
  std::memcpy(upper.data(), "EMVX", 4);
  Bytes damaged = WithVersion(1);
  // Byte 30 is byte 14 of the header body, inside the last time, so only the checksum can tell.
  damaged[30] ^= 0x10;
  Bytes plus_one = RecordStart(SomeHeader());
  plus_one.push_back(0x5A);

  const CheckCase cases[] = {
      {"84 bytes", RecordStart(SomeHeader()), false, false},
      {"85 bytes", plus_one, true, true},
      {"version 0", WithVersion(0), false, false},
      {"version 2", WithVersion(2), true, true},
      {"upper-case magic", upper, false, false},
      {"first block {2, 68}", WithFirstBlock(2, 68), false, false},
      {"first block {1, 67}", WithFirstBlock(1, 67), false, false},
      {"damaged header", damaged, false, false},
      {"time index only", finished_bytes, true, false},
  };
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    const base::FilePath path = dir.GetPath().Append("case.emvx");
    test::WriteFileBytes(path, c.bytes);
    // Starts as the opposite of what is expected, so a call that does not write it fails the
    // comparison.
    bool missing = !c.tables_missing;
    EXPECT_EQ(CheckRecordFile(path, &missing), c.passes);
    if (c.passes) {
      EXPECT_EQ(missing, c.tables_missing);
    }
  }
  bool missing = false;
  EXPECT_FALSE(CheckRecordFile(dir.GetPath().Append("absent.emvx"), &missing));
}

TEST(RecordFormatTest, HeaderRoundTripAndEveryBitFlipFails) {
  RecordHeader header = SomeHeader();
  header.version = 3;
  header.time_index_offset = 1000;
  header.session_life_offset = 2000;
  // The codec carries offsets as they are, even negative ones; checking their range is left to
  // whoever uses them.
  header.no_key_offset = -3;
  header.reserved[0] = INT64_MIN;
  header.reserved[2] = INT64_MAX;
  uint8_t body[kHeaderBodySize];
  EncodeRecordHeader(header, body);
  RecordHeader back;
  ASSERT_TRUE(DecodeRecordHeader(body, &back));
  EXPECT_EQ(back.version, 3);
  EXPECT_EQ(back.start_time, header.start_time);
  EXPECT_EQ(back.last_time, header.last_time);
  EXPECT_EQ(back.time_index_offset, 1000);
  EXPECT_EQ(back.session_life_offset, 2000);
  EXPECT_EQ(back.no_key_offset, -3);
  EXPECT_EQ(back.reserved[0], INT64_MIN);
  EXPECT_EQ(back.reserved[1], 7);
  EXPECT_EQ(back.reserved[2], INT64_MAX);
  // Big-endian on the disk.
  EXPECT_EQ(body[2], 0);
  EXPECT_EQ(body[3], 3);
  // All 544 bits, the checksum's own among them. A failed decode must leave the output as it was,
  // hence the start time of 0.
  for (size_t bit = 0; bit < kHeaderBodySize * 8; ++bit) {
    uint8_t flipped[kHeaderBodySize];
    std::memcpy(flipped, body, sizeof(body));
    flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    RecordHeader untouched;
    ASSERT_FALSE(DecodeRecordHeader(flipped, &untouched)) << "bit " << bit;
    EXPECT_EQ(untouched.start_time, 0);
  }
}

TEST(RecordFormatTest, ObjectHeaderBitFlipsFailAndPayloadFlipsDoNot) {
  const Bytes block = ObjectBlock(-80, 65534, 7, -5, true, Bytes(10, 0x33));
  ObjectBlockInfo info;
  ASSERT_TRUE(ParseObjectBlock(block.data(), block.size(), &info));
  EXPECT_EQ(info.session_id, 65534u);
  EXPECT_EQ(info.object_type, 7u);
  EXPECT_EQ(info.time, -5);
  EXPECT_TRUE(info.key);
  EXPECT_EQ(info.payload_length, 10u);
  // 12 bytes of block header, 24 of object header and 10 of payload.
  EXPECT_EQ(info.total_size, 46u);
  for (size_t bit = 0; bit < kObjectHeaderSize * 8; ++bit) {
    Bytes flipped = block;
    flipped[kBlockHeaderSize + bit / 8] ^=
        static_cast<uint8_t>(1u << (bit % 8));
    ObjectHeader header;
    EXPECT_FALSE(DecodeObjectHeader(flipped.data() + kBlockHeaderSize, &header))
        << "bit " << bit;
    EXPECT_FALSE(ParseObjectBlock(flipped.data(), flipped.size(), &info));
  }
  // Damage in the payload goes unseen by the parser, so a successful parse says nothing about the
  // payload's content.
  for (size_t bit = 0; bit < 10 * 8; ++bit) {
    Bytes flipped = block;
    flipped[kObjectBlockMinSize + bit / 8] ^=
        static_cast<uint8_t>(1u << (bit % 8));
    EXPECT_TRUE(ParseObjectBlock(flipped.data(), flipped.size(), &info));
    EXPECT_EQ(info.total_size, 46u);
  }
  // A key flag of any nonzero value counts as set.
  ObjectHeader header;
  // The low byte is zero, so a codec that kept only that byte would read the flag back as unset.
  header.key_flag = 0x100;
  uint8_t bytes[kObjectHeaderSize];
  EncodeObjectHeader(header, bytes);
  ObjectHeader back;
  ASSERT_TRUE(DecodeObjectHeader(bytes, &back));
  EXPECT_EQ(back.key_flag, 0x100);
}

struct ParseCase {
  const char* name;
  Bytes bytes;
  bool ok;
  // With |ok|, zero means that more bytes are needed before the block can be taken.
  size_t total_size;
};

// The object header keeps its valid checksum, so only the block header can make the parse fail.
Bytes WithBlockHeader(Bytes block, uint32_t type, uint32_t body_length) {
  EncodeBlockHeader({type, -80, body_length}, block.data());
  return block;
}

TEST(RecordFormatTest, ParseObjectBlockCases) {
  const Bytes empty = ObjectBlock(-80, 1, 4, 9, false, {});
  const Bytes ten = ObjectBlock(-80, 1, 4, 9, false, Bytes(10, 1));
  Bytes disagrees = ten;
  // Payload length 9 in a valid object header inside a 34-byte body.
  {
    ObjectHeader header;
    header.session_id = 1;
    header.object_type = 4;
    header.payload_length = 9;
    // The checksum is computed anew and holds; what fails is the sum, as a 34-byte body less 24
    // leaves 10 bytes, not 9.
    EncodeObjectHeader(header, disagrees.data() + kBlockHeaderSize);
  }
  // Below 36 bytes nothing is judged, not even 0xFF bytes. From 36 on, a bad type or length is
  // refused at once, while a plausible body that runs past the bytes means waiting for more.
  const ParseCase cases[] = {
      {"35 bytes of anything", Bytes(35, 0xFF), true, 0},
      {"35 bytes of a block", Bytes(ten.begin(), ten.begin() + 35), true, 0},
      {"36 bytes, empty payload", empty, true, 36},
      {"body length 23", WithBlockHeader(empty, kObjectBlock, 23), false, 0},
      {"type 3", WithBlockHeader(empty, kTimeIndexBlock, 24), false, 0},
      {"body past the bytes", Bytes(ten.begin(), ten.end() - 1), true, 0},
      {"body above the maximum",
       WithBlockHeader(empty, kObjectBlock, kDefaultMaxObjectSize + 1), false,
       0},
      {"body 0xFFFFFFFF", WithBlockHeader(empty, kObjectBlock, 0xFFFFFFFF),
       false, 0},
      {"payload length disagrees", disagrees, false, 0},
      {"whole block", ten, true, 46},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectBlockInfo info;
    // A value no case expects, so a total of 0 must have been written by the call.
    info.total_size = 999;
    EXPECT_EQ(ParseObjectBlock(c.bytes.data(), c.bytes.size(), &info), c.ok);
    if (c.ok) {
      EXPECT_EQ(info.total_size, c.total_size);
    }
  }
  // A lower maximum is a setting.
  ObjectBlockInfo info;
  // The maximum counts the object header: 24 + 10 = 34 is just allowed and 33 is one too few.
  EXPECT_FALSE(ParseObjectBlock(ten.data(), ten.size(), &info, 33));
  EXPECT_TRUE(ParseObjectBlock(ten.data(), ten.size(), &info, 34));
}

TEST(RecordFormatTest, IndexEntriesAreBigEndianInFieldOrder) {
  uint8_t bytes[kIndexEntrySize];
  EncodeIndexEntry({0x0102030405060708, 84, -1}, bytes);
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_EQ(bytes[7], 0x08);
  EXPECT_EQ(bytes[15], 84);
  EXPECT_EQ(bytes[23], 0xFF);
  EXPECT_EQ(DecodeIndexEntry(bytes),
            (RecordIndexObj{0x0102030405060708, 84, -1}));
  // Same 24 bytes as the other entry, but the last eight hold two 4-byte fields: session id at 16,
  // type at 20.
  EncodeNoKeyEntry({5, 6, 0xAABBCCDD, 16}, bytes);
  EXPECT_EQ(bytes[16], 0xAA);
  EXPECT_EQ(bytes[23], 16);
  EXPECT_EQ(DecodeNoKeyEntry(bytes),
            (NoKeySessionIndexObj{5, 6, 0xAABBCCDD, 16}));
}

}  // namespace
}  // namespace rec
