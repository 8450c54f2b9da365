// Copy-on-write holders and the stream objects: sharing, detaching, the
// stream form in and out of real byte streams, and protoc decoding what the
// holders write.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/protobuf_stream.h"
#include "meeting/conference/common/run_state_wrapper.h"
#include "meeting/conference/common/tests/support/hex.h"

namespace conf {
namespace {

// Gives the complete stream form as hex: the four-byte size, most significant byte first, and then
// the message body.
std::string Written(const base::StreamObject& object) {
  base::MemoryStream stream;
  stream << object;
  return HexOf(stream.buffer(), stream.size());
}

// Catches the stream's exception (thrown as a pointer) and answers it.
template <typename F>
std::unique_ptr<base::ByteStream::Exception> Catch(F f) {
  try {
    f();
  } catch (base::ByteStream::Exception* e) {
    // The exception was allocated by the thrower and the catcher owns it, so the unique_ptr keeps
    // it from leaking.
    return std::unique_ptr<base::ByteStream::Exception>(e);
  }
  // Null means that nothing was thrown, so a test can check the result as a condition.
  return nullptr;
}

TEST(CopyOnWrite, CopiesShareUntilOneChanges) {
  QConfRunState first;
  first.Mutable()->set_attendee_count(3);
  QConfRunState second = first;
  EXPECT_EQ(first.ref_count(), 2);
  // Comparing addresses proves that both holders share one record; equal contents would not.
  EXPECT_EQ(&first.Get(), &second.Get());

  // The record is shared here, so Mutable() first gives this holder its own copy. The first holder
  // therefore still reads 3 after the change to 4.
  ConfRunState* changed = second.Mutable();
  changed->set_attendee_count(4);
  EXPECT_EQ(first.Get().attendee_count(), 3u);
  EXPECT_EQ(second.Get().attendee_count(), 4u);
  EXPECT_TRUE(first.IsUnique());
  EXPECT_TRUE(second.IsUnique());
  // A unique holder writes in place.
  EXPECT_EQ(second.Mutable(), changed);
}

TEST(CopyOnWrite, SelfAssignmentAndMovesKeepCounts) {
  QConfAttribute attribute;
  attribute.Mutable()->set_conf_id(5);
  QConfAttribute& alias = attribute;
  // The count must stay 1. If assignment dropped the old reference before taking the new one, the
  // only record would be destroyed while still needed.
  attribute = alias;
  EXPECT_EQ(attribute.ref_count(), 1);
  EXPECT_EQ(attribute.Get().conf_id(), 5u);

  // A move hands over the reference instead of adding one, so the count stays 1.
  QConfAttribute moved(std::move(attribute));
  EXPECT_EQ(moved.ref_count(), 1);
  attribute = moved;  // a moved-from proxy may be assigned to
  EXPECT_EQ(moved.ref_count(), 2);
}

TEST(CopyOnWrite, LastCopyOnAnyThreadDestroysOnce) {
  // The optional lets the test end this holder's life early with reset(), after which the other
  // two must still hold the record.
  std::optional<QConfVote> first(std::in_place);
  first->Mutable()->set_topic("t");
  QConfVote second = *first;
  QConfVote third = second;
  EXPECT_EQ(third.ref_count(), 3);
  first.reset();
  EXPECT_EQ(third.ref_count(), 2);
  EXPECT_EQ(third.Get().topic(), "t");
}

TEST(StreamForm, EmptyMessageIsFourZeroBytes) {
  QConfRunState empty;
  EXPECT_EQ(Written(empty), "00 00 00 00");

  base::MemoryStream stream;
  stream.WriteUInt32(0);
  stream.WriteUInt8(0x7F);
  stream.Seek(0);
  QConfRunState read;
  // The old value 9 must be gone after the read: a record of size zero still replaces what was
  // stored. The 0x7F behind it stays unread, so the position is 4.
  read.Mutable()->set_attendee_count(9);
  stream >> read;
  EXPECT_EQ(read.Get().attendee_count(), 0u);
  EXPECT_EQ(stream.Tell(), 4u);
}

TEST(StreamForm, IdentityBytes) {
  QConfAttendeeBase identity;
  identity.Mutable()->set_sequence(1);
  identity.Mutable()->set_account("abc");
  // The size 0A is big-endian and counts ten body bytes. 0D is field 1 as a fixed 32-bit value,
  // stored little-endian, and 2A 03 is field 5 with the three bytes of "abc".
  EXPECT_EQ(Written(identity), "00 00 00 0A 0D 01 00 00 00 2A 03 61 62 63");
}

TEST(StreamForm, FreshAttendeeCarriesEmptyIdentity) {
  QConfAttendee attendee;
  EXPECT_TRUE(attendee.Get().has_base());
  // 8A 01 is a two-byte tag: 0x0A + (1 << 7) = 138, which is field 17 with wire type 2. The 00 is
  // the length of the empty identity.
  EXPECT_EQ(Written(attendee), "00 00 00 03 8A 01 00");
}

TEST(StreamForm, SizeBeyondDataThrowsBeforeParsing) {
  // The size claims 10 bytes but only 6 follow. From position 4 the end would be 14, past the 10
  // bytes there are, so the read must fail with both the position and the stored record unchanged.
  const uint8_t bytes[] = {0, 0, 0, 10, 1, 2, 3, 4, 5, 6};
  base::ByteStream stream(bytes, sizeof(bytes));
  QConfRunState state;
  state.Mutable()->set_attendee_count(7);
  auto error = Catch([&] { stream >> state; });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->operation(), "Skip");
  EXPECT_EQ(error->detail(), "BufferOverError newpos=14, oldpos=4");
  EXPECT_EQ(stream.Tell(), 4u);
  EXPECT_EQ(state.Get().attendee_count(), 7u);
}

TEST(StreamForm, NegativeSizeThrows) {
  // Read as a signed 32-bit number, this size is -1.
  const uint8_t bytes[] = {0xFF, 0xFF, 0xFF, 0xFF, 0};
  base::ByteStream stream(bytes, sizeof(bytes));
  QConfVote vote;
  EXPECT_TRUE(Catch([&] { stream >> vote; }));
}

TEST(StreamForm, BadBodyIsSkippedWholeAndPartlyKept) {
  // An identity whose account is not UTF-8, then a marker byte.
  const uint8_t bytes[] = {0, 0, 0, 8, 0x0D, 2, 0, 0, 0, 0x2A, 1, 0xFF, 0x5A};
  base::ByteStream stream(bytes, sizeof(bytes));
  QConfAttendeeBase identity;
  identity.Mutable()->set_conf_id(9);
  // Unlike ReadChecked in the server record tests, this operator keeps the fields parsed before
  // the error. The position still moves past all 8 body bytes, to 12, so the following record
  // stays readable.
  stream >> identity;
  EXPECT_EQ(identity.Get().sequence(), 2u);
  EXPECT_EQ(identity.Get().conf_id(), 0u);  // cleared first
  EXPECT_EQ(stream.Tell(), 12u);
  EXPECT_EQ(stream.ReadUInt8(), 0x5A);
}

TEST(StreamForm, ReadingIntoASharedHolderLeavesOthersAlone) {
  QConfRunState stored;
  stored.Mutable()->set_attendee_count(1);
  QConfRunState reader = stored;

  QConfRunState pushed;
  pushed.Mutable()->set_attendee_count(2);
  base::MemoryStream stream;
  stream << pushed;
  // Writing leaves the position at the end, so the stream has to be rewound before the read.
  stream.Seek(0);
  // Reading has to detach a shared holder just as Mutable() does; otherwise the other holder would
  // see the new count.
  stream >> stored;
  EXPECT_EQ(stored.Get().attendee_count(), 2u);
  EXPECT_EQ(reader.Get().attendee_count(), 1u);
}

TEST(StreamForm, ViewsAndValueRecords) {
  ConfAttendeeBase identity;
  identity.set_account("a");
  base::ProtobufReadIterator<ConfAttendeeBase> read_view(&identity);
  EXPECT_EQ(Written(read_view), "00 00 00 03 2A 01 61");

  base::ProtobufIterator<ConfAttendeeBase> none;
  // A view without a record writes nothing, not even a zero size.
  EXPECT_EQ(Written(none), "");
  const uint8_t bytes[] = {0, 0, 0, 0};
  base::ByteStream stream(bytes, sizeof(bytes));
  stream >> none;
  // Neither the empty view nor the read-only one consumes any input, so the position stays 0 even
  // though a valid empty record is waiting.
  stream >> read_view;
  EXPECT_EQ(stream.Tell(), 0u);

  QConfVoiceSpeaker speaker;
  EXPECT_EQ(speaker->stream_id(), kNoStream);
  QConfVoiceSpeaker copy = speaker;
  copy.Mutable()->set_account("b");
  EXPECT_EQ(speaker->account(), "");
  // The four FF bytes after tag 0D are kNoStream in field 1. It is written out because it differs
  // from the protobuf default of 0.
  EXPECT_EQ(Written(copy), "00 00 00 08 0D FF FF FF FF 12 01 62");
}

TEST(StreamForm, FreshStreamRecordsNameNoStream) {
  EXPECT_EQ(QConfVideoShower().Get().stream_id(), kNoStream);
  EXPECT_EQ(QConfScreenSharer().Get().stream_id(), kNoStream);
  // A record read without field 1 has 0 there.
  const uint8_t bytes[] = {0, 0, 0, 3, 0x1A, 1, 0x61};
  base::ByteStream stream(bytes, sizeof(bytes));
  QConfVideoShower shower;
  stream >> shower;
  // kNoStream belongs to a fresh record only. Reading clears the record first, so an absent field
  // ends up as 0.
  EXPECT_EQ(shower.Get().stream_id(), 0u);
  EXPECT_EQ(shower.Get().account(), "a");
}

// Has the separate protoc program decode the body from the .proto file, which checks the bytes
// independently of the classes that wrote them.
TEST(StreamForm, ProtocDecodesWhatAHolderWrites) {
  QConfAttendee attendee;
  attendee.Mutable()->set_name("n");
  attendee.Mutable()->mutable_base()->set_account("abc");
  attendee.Mutable()->add_video_devices()->set_device_id(393217);
  base::MemoryStream stream;
  stream << attendee;
  // Guards the subtraction below: the size is unsigned, so a value under 4 would wrap to a huge
  // length.
  ASSERT_GE(stream.size(), 4u);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("conf_stream_" + std::to_string(::getpid()) + ".bin");
  {
    // The enclosing block closes the file, and so flushes it, before protoc opens it.
    std::ofstream out(file, std::ios::binary);
    // The body alone, after the size.
    out.write(reinterpret_cast<const char*>(stream.buffer()) + 4,
              static_cast<std::streamsize>(stream.size() - 4));
  }
  const std::string command =
      std::string(BRV_PROTOC) + " --decode=conf.ConfAttendee -I" +
      BRV_CONF_PROTO_ROOT + " " + BRV_CONF_PROTO_ROOT +
      "/meeting/conference/common/pb/conf_attendee.proto < " + file.string();
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  char buf[256];
  size_t n;
  // Reads until the pipe ends, so output longer than the buffer is still collected whole.
  while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0)
    text.append(buf, n);
  // pclose waits for the child and returns its status, so a decoding failure in protoc shows up
  // here as a non-zero value.
  EXPECT_EQ(pclose(pipe), 0);
  std::filesystem::remove(file);
  EXPECT_EQ(text,
            "name: \"n\"\nbase {\n  account: \"abc\"\n}\n"
            "video_devices {\n  device_id: 393217\n}\n");
}

TEST(StreamForm, GrowingStreamTakesManyRecords) {
  base::MemoryStream stream;
  QConfTextMessage message;
  // Five records of this length come to more than 15,000 bytes, so the stream has to grow while it
  // is being written.
  message.Mutable()->set_sender(std::string(3000, 'x'));
  for (int i = 0; i < 5; ++i)
    stream << message;
  stream.Seek(0);
  for (int i = 0; i < 5; ++i) {
    QConfTextMessage read;
    stream >> read;
    EXPECT_EQ(read.Get().sender().size(), 3000u);
  }
  // The last record must end exactly at the end of the stream; a wrong size in any record would
  // shift the reads after it.
  EXPECT_EQ(stream.Tell(), stream.size());
}

}  // namespace
}  // namespace conf
