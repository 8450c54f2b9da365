#include "core/jipc/ipc_message.h"

#include <string.h>

#include <string>

#include "gtest/gtest.h"

namespace jipc {
namespace {

uint32_t Word(const std::string& bytes, size_t offset) {
  uint32_t value;
  memcpy(&value, bytes.data() + offset, 4);
  return value;
}

TEST(MessageTest, WireLayout) {
  Message message(-2, 0xFFFF, 2);
  message.WriteInt(1234);
  message.WriteUInt32(0);
  const std::string bytes(static_cast<const char*>(message.data()),
                          message.size());
  ASSERT_EQ(24u, bytes.size());
  EXPECT_EQ(8u, Word(bytes, 0));
  EXPECT_EQ(0xFFFFFFFEu, Word(bytes, 4));
  EXPECT_EQ(0xFFFFu, Word(bytes, 8));
  EXPECT_EQ(2u, Word(bytes, 12) & 0xFF);
  EXPECT_EQ(1234u, Word(bytes, 16));
  EXPECT_EQ(0u, Word(bytes, 20));
}

TEST(MessageTest, FieldsArePaddedToFourBytes) {
  Message message(0, 0, 2);
  message.WriteUInt16(7);
  message.WriteBytes("abcde", 5);
  EXPECT_EQ(12u, message.payload_size());
}

TEST(MessageTest, TraceReferenceCountsUp) {
  Message first(0, 1, 2);
  Message second(0, 1, 2);
  Message third;
  const uint32_t a = first.flags() >> 8;
  const uint32_t b = second.flags() >> 8;
  const uint32_t c = third.flags() >> 8;
  EXPECT_EQ((a + 1) & 0x3FFF, b & 0x3FFF);
  EXPECT_EQ((b + 1) & 0x3FFF, c & 0x3FFF);
  EXPECT_EQ(2u, first.flags() & 0xFF);
  EXPECT_EQ(0u, third.flags() & 0xFF);
  EXPECT_EQ(0, third.routing_id());
  EXPECT_EQ(0u, third.type());
}

TEST(MessageTest, ClassAndLine) {
  Message message(0, (101u << 16) | 77u, 2);
  EXPECT_EQ(101u, message.message_class());
  EXPECT_EQ(77u, message.line());
}

TEST(MessageTest, ViewReadsInPlaceAndCopyIsDeep) {
  Message original(3, 9, 2);
  original.WriteInt(42);
  std::string bytes(static_cast<const char*>(original.data()), original.size());
  Message view(bytes.data(), bytes.size());
  ASSERT_TRUE(view.is_valid());
  EXPECT_EQ(bytes.data(), view.data());
  EXPECT_EQ(3, view.routing_id());
  view.set_dispatch_error();

  Message copy(view);
  EXPECT_FALSE(copy.dispatch_error());
  EXPECT_NE(copy.data(), view.data());
  bytes[16] = 0;  // The view follows its bytes, the copy does not.
  int value = 0;
  base::PickleIterator iter(copy);
  ASSERT_TRUE(iter.ReadInt(&value));
  EXPECT_EQ(42, value);
  base::PickleIterator view_iter(view);
  ASSERT_TRUE(view_iter.ReadInt(&value));
  EXPECT_EQ(0, value);
}

TEST(MessageTest, ViewOfBadBytesIsEmpty) {
  Message good(0, 1, 2);
  good.WriteInt(1);
  const std::string bytes(static_cast<const char*>(good.data()), good.size());
  struct Case {
    size_t length;
  } cases[] = {{0}, {3}, {15}, {19}, {bytes.size() - 1}};
  for (const Case& c : cases) {
    Message view(bytes.data(), c.length);
    EXPECT_FALSE(view.is_valid()) << c.length;
    EXPECT_EQ(0u, view.type());
    EXPECT_EQ(0u, view.size());
    Message copy(view);
    EXPECT_FALSE(copy.is_valid());
    EXPECT_EQ(0u, copy.flags());
  }
  // Bytes with room for more than the payload size: not one message.
  const std::string longer = bytes + std::string(4, '\0');
  EXPECT_FALSE(Message(longer.data(), longer.size()).is_valid());
}

TEST(MessageTest, ViewAtAnOddAddress) {
  Message original(7, 8, 2);
  original.WriteInt(-5);
  std::string bytes =
      "x" +
      std::string(static_cast<const char*>(original.data()), original.size());
  Message view(bytes.data() + 1, bytes.size() - 1);
  EXPECT_EQ(7, view.routing_id());
  EXPECT_EQ(8u, view.type());
  base::PickleIterator iter(view);
  int value = 0;
  ASSERT_TRUE(iter.ReadInt(&value));
  EXPECT_EQ(-5, value);
}

}  // namespace
}  // namespace jipc
