/*
 * Checks the byte layout of the file-share message bodies by writing them into a memory stream and
 * parsing the result back. A Write call run through Written yields the body as a string, and the
 * matching Parse call gets it as pointer and size. The record travels behind a u32 length; what
 * follows it depends on the message: nothing, a further field, or raw packet bytes up to the end
 * of the body. The last test hands the parsers cut or false bodies and expects a refusal.
 */
#include "meeting/conference/client/fileshare/file_share_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/jbase/memory_stream.h"

namespace conf {
namespace {

std::string Written(const std::function<void(base::ByteStream&)>& write) {
  base::MemoryStream stream;
  write(stream);
  // Built from pointer and size, so zero bytes inside the body survive, and copied out before the
  // stream is destroyed.
  return std::string(reinterpret_cast<const char*>(stream.buffer()),
                     stream.size());
}

// The pointer borrows the string's storage, so the string must outlive its use. Callers pass the
// size separately because bodies contain zero bytes.
const uint8_t* Bytes(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

// The size and the share time both need more than 32 bits: a size cut to 32 bits would come back
// as 0x23456789.
FileStore SampleRecord() {
  FileStore record;
  record.set_upload_state(2);
  record.set_file_size(0x123456789ll);
  record.set_share_time(13300000000000000ll);
  record.set_sharer("alice@brivantel");
  record.set_filename("/home/alice/report.pdf");
  record.set_md5_value("0123456789abcdef0123456789abcdef");
  return record;
}

// The explicit length, 1 + 1 + 7 + 1 + 1 = 11, is needed because the literal starts with a zero
// byte and would otherwise give an empty string.
const std::string kPacket("\x00\x05payload\x00\xff", 11);

TEST(FileShareMessagesTest, IdentityIgnoresStateAndShareTime) {
  const FileStore base = SampleRecord();
  struct Case {
    const char* name;
    std::function<void(FileStore*)> change;
    bool same;
  } const kCases[] = {
      {"state", [](FileStore* r) { r->set_upload_state(4); }, true},
      {"share time", [](FileStore* r) { r->set_share_time(1); }, true},
      {"field 2", [](FileStore* r) { r->set_value2(7); }, true},
      {"sharer", [](FileStore* r) { r->set_sharer("bob"); }, false},
      {"file name", [](FileStore* r) { r->set_filename("/tmp/x"); }, false},
      {"size", [](FileStore* r) { r->set_file_size(1); }, false},
      {"md5", [](FileStore* r) { r->set_md5_value("0123"); }, false},
  };
  for (const Case& c : kCases) {
    // A fresh copy per case, so exactly one field differs from the base record.
    FileStore other = base;
    c.change(&other);
    EXPECT_EQ(IsSameSharedFile(base, other), c.same) << c.name;
    // Asked in both orders, since the answer must not depend on which record comes first.
    EXPECT_EQ(IsSameSharedFile(other, base), c.same) << c.name;
  }
}

TEST(FileShareMessagesTest, ClientBodiesRoundTrip) {
  const FileStore record = SampleRecord();
  const std::string command = Written([&](base::ByteStream& s) {
    WriteFileShareTaskCommand(s, 0xA1B2C3D4u, record);
  });
  // Conference id big-endian, then the record behind its u32 length.
  ASSERT_GE(command.size(), 8u);
  EXPECT_EQ(command.substr(0, 4), "\xA1\xB2\xC3\xD4");
  // Offset 8 skips the 4-byte conference id and the 4-byte record length.
  EXPECT_EQ(command.substr(8), record.SerializeAsString());
  uint32_t conference_id = 0;
  FileStore read;
  ASSERT_TRUE(ParseFileShareTaskCommand(Bytes(command), command.size(),
                                        &conference_id, &read));
  EXPECT_EQ(conference_id, 0xA1B2C3D4u);
  // Comparing the serialized bytes also covers the state and share time, which IsSameSharedFile
  // ignores.
  EXPECT_EQ(read.SerializeAsString(), record.SerializeAsString());

  const std::string data = Written([&](base::ByteStream& s) {
    WriteFileShareTaskData(s, 77, record, kPacket.data(), kPacket.size());
  });
  // The data body is the command body with the packet appended as it is. The packet has no length
  // of its own, so the parser takes whatever remains behind the record.
  EXPECT_EQ(data, Written([&](base::ByteStream& s) {
                    WriteFileShareTaskCommand(s, 77, record);
                  }) + kPacket);
  TaskDataPacket packet;
  ASSERT_TRUE(ParseFileShareTaskData(Bytes(data), data.size(), &conference_id,
                                     &read, &packet));
  EXPECT_EQ(conference_id, 77u);
  EXPECT_TRUE(IsSameSharedFile(read, record));
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(packet.bytes), packet.length),
      kPacket);
}

TEST(FileShareMessagesTest, ServerBodiesRoundTrip) {
  const FileStore record = SampleRecord();
  struct UploadCase {
    int32_t result;
    int64_t held;
    // What the parser must report: the held count travels only with result 0, so the 55 given with
    // -2000 reads back as 0. 0x100000001 would read back as 1 if it were cut to 32 bits.
    int64_t expected_held;
    size_t tail;  // bytes behind the record
  } const kUploadCases[] = {
      {0, 0x100000001ll, 0x100000001ll, 8},
      {0, 0, 0, 8},
      {-2000, 55, 0, 0},
  };
  for (const UploadCase& c : kUploadCases) {
    const std::string body = Written([&](base::ByteStream& s) {
      WriteRegUploadTaskRespond(s, c.result, record, c.held);
    });
    // The 8 counts the 4-byte result and the 4-byte record length. A held count of 0 still takes
    // its 8 bytes.
    EXPECT_EQ(body.size(), 8 + record.ByteSizeLong() + c.tail);
    RegUploadTaskRespond respond;
    ASSERT_TRUE(ParseRegUploadTaskRespond(Bytes(body), body.size(), &respond));
    EXPECT_EQ(respond.result, c.result);
    EXPECT_EQ(respond.held_bytes, c.expected_held);
    EXPECT_TRUE(IsSameSharedFile(respond.record, record));
  }

  const std::string notify = Written(
      [&](base::ByteStream& s) { WriteCompleteUploadNotify(s, record); });
  FileStore read;
  ASSERT_TRUE(ParseCompleteUploadNotify(Bytes(notify), notify.size(), &read));
  // Checked apart because IsSameSharedFile would accept a record with another state.
  EXPECT_EQ(read.upload_state(), 2u);
  EXPECT_TRUE(IsSameSharedFile(read, record));

  for (const std::string& tail : {kPacket, std::string()}) {
    const std::string data = Written([&](base::ByteStream& s) {
      WriteServerTaskData(s, record, tail.data(), tail.size());
    });
    TaskDataPacket packet;
    ASSERT_TRUE(ParseServerTaskData(Bytes(data), data.size(), &read, &packet));
    EXPECT_EQ(packet.length, tail.size());
    // The packet points into the body instead of holding a copy, so the body must outlive it. With
    // an empty tail it points just past the last byte.
    EXPECT_EQ(packet.bytes, Bytes(data) + data.size() - tail.size());
  }

  struct DownloadCase {
    int32_t result;
    std::string name;
    std::string expected_name;
  } const kDownloadCases[] = {
      {0, "room/42/report.pdf", "room/42/report.pdf"},
      {0, std::string(300, 'n'), std::string(300, 'n')},  // 2-byte prefix
      {0, "", ""},
      {-2501, "ignored", ""},
  };
  for (const DownloadCase& c : kDownloadCases) {
    const std::string body = Written([&](base::ByteStream& s) {
      WriteRegDownloadTaskRespond(s, c.result, record, c.name);
    });
    RegDownloadTaskRespond respond;
    // Preset so that the cases expecting an empty name prove the parser overwrites the field; an
    // untouched "stale" would fail them.
    respond.download_name = "stale";
    ASSERT_TRUE(
        ParseRegDownloadTaskRespond(Bytes(body), body.size(), &respond));
    EXPECT_EQ(respond.result, c.result);
    EXPECT_EQ(respond.download_name, c.expected_name);
    EXPECT_TRUE(IsSameSharedFile(respond.record, record));
  }
}

// Every proper prefix of a body whose fields all matter is refused, and so
// is a record whose claimed length runs past the body.
TEST(FileShareMessagesTest, ShortBodiesAreRefused) {
  const FileStore record = SampleRecord();
  using Parse = std::function<bool(const std::string&)>;
  struct Case {
    const char* name;
    std::string body;
    // Hides the differing output types of the parsers, so one loop can cut all the bodies.
    Parse parse;
  } const kCases[] = {
      {"1157", Written([&](base::ByteStream& s) {
         // Result 0 puts the held count into the body, so cuts within those last 8 bytes are tried
         // as well.
         WriteRegUploadTaskRespond(s, 0, record, 9);
       }),
       [](const std::string& b) {
         RegUploadTaskRespond r;
         return ParseRegUploadTaskRespond(Bytes(b), b.size(), &r);
       }},
      {"1161", Written([&](base::ByteStream& s) {
         WriteCompleteUploadNotify(s, record);
       }),
       [](const std::string& b) {
         FileStore r;
         return ParseCompleteUploadNotify(Bytes(b), b.size(), &r);
       }},
      {"1164", Written([&](base::ByteStream& s) {
         WriteRegDownloadTaskRespond(s, 0, record, "name");
       }),
       [](const std::string& b) {
         RegDownloadTaskRespond r;
         return ParseRegDownloadTaskRespond(Bytes(b), b.size(), &r);
       }},
      {"1163", Written([&](base::ByteStream& s) {
         WriteFileShareTaskCommand(s, 5, record);
       }),
       [](const std::string& b) {
         uint32_t id = 0;
         FileStore r;
         return ParseFileShareTaskCommand(Bytes(b), b.size(), &id, &r);
       }},
  };
  for (const Case& c : kCases) {
    // The whole body must parse first; otherwise the refusals below could have a cause other than
    // the cut.
    ASSERT_TRUE(c.parse(c.body)) << c.name;
    for (size_t cut = 0; cut < c.body.size(); ++cut)
      EXPECT_FALSE(c.parse(c.body.substr(0, cut))) << c.name << " at " << cut;
  }
  // Tunnels: the record must be whole; the packet may be empty.
  const std::string data = Written(
      [&](base::ByteStream& s) { WriteServerTaskData(s, record, nullptr, 0); });
  FileStore read;
  TaskDataPacket packet;
  EXPECT_TRUE(ParseServerTaskData(Bytes(data), data.size(), &read, &packet));
  // One byte less cuts into the record, as the packet is empty. Tunnels stay out of the loop above
  // because a cut inside a packet would just read as a shorter packet.
  EXPECT_FALSE(
      ParseServerTaskData(Bytes(data), data.size() - 1, &read, &packet));
  // A record length that claims more than the body holds.
  const std::string lying("\x00\x00\x00\x00\x7f\xff\xff\xff", 8);
  // The bytes above read as result 0 and a record length of 0x7fffffff, with nothing behind them.
  RegDownloadTaskRespond respond;
  EXPECT_FALSE(
      ParseRegDownloadTaskRespond(Bytes(lying), lying.size(), &respond));
  // Record bytes that do not parse as a FileStore.
  const std::string garbage("\x00\x00\x00\x02\xff\xff", 6);
  // The length of 2 matches the bytes present, so the refusal has to come from parsing the record:
  // 0xff 0xff is a varint that never ends.
  EXPECT_FALSE(
      ParseCompleteUploadNotify(Bytes(garbage), garbage.size(), &read));
  // A null body is refused even though the size given with it is not zero.
  EXPECT_FALSE(ParseCompleteUploadNotify(nullptr, 4, &read));
}

}  // namespace
}  // namespace conf
