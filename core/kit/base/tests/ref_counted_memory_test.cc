/*
 * Checks the reference-counted byte holders: one backed by a vector, one by a string and one
 * pointing at static data. All are read through the same front() and size() pair, which lets
 * Equals() compare holders of different kinds. The tests pin who owns the bytes and that an empty
 * holder reports a null front().
 */
#include "base/ref_counted_memory.h"

#include <cstring>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(RefCountedMemoryTest, BytesTakeVectorWithoutCopying) {
  std::vector<unsigned char> data = {1, 2, 3, 4};
  // Recorded before the take; finding the same address afterwards proves that the buffer was moved
  // and not copied.
  const unsigned char* buffer = data.data();
  scoped_refptr<RefCountedBytes> bytes = RefCountedBytes::TakeVector(&data);
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(bytes->size(), 4u);
  EXPECT_EQ(bytes->front(), buffer);
  EXPECT_EQ(bytes->front()[3], 4);
  EXPECT_TRUE(bytes->HasOneRef());
}

TEST(RefCountedMemoryTest, BytesConstructors) {
  const unsigned char raw[] = {9, 8, 7};
  struct Case {
    scoped_refptr<RefCountedBytes> bytes;
    std::vector<unsigned char> expected;
  };
  // The rows cover each way of building the object. A size alone gives zeroed bytes, and a null
  // pointer gives an empty object even with a length of 10.
  const Case cases[] = {
      {MakeRefCounted<RefCountedBytes>(), {}},
      {MakeRefCounted<RefCountedBytes>(raw, sizeof(raw)), {9, 8, 7}},
      {MakeRefCounted<RefCountedBytes>(size_t{3}), {0, 0, 0}},
      {MakeRefCounted<RefCountedBytes>(std::vector<unsigned char>{5}), {5}},
      {MakeRefCounted<RefCountedBytes>(nullptr, 10), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.bytes->data(), c.expected);
    EXPECT_EQ(c.bytes->size(), c.expected.size());
    EXPECT_EQ(c.bytes->front() == nullptr, c.expected.empty());
  }
}

TEST(RefCountedMemoryTest, BytesAreResizable) {
  auto bytes = MakeRefCounted<RefCountedBytes>(size_t{2});
  // data() exposes the vector itself. Resizing may move the buffer, so a pointer from front() has
  // to be fetched again afterwards.
  bytes->data().resize(10, 0xff);
  EXPECT_EQ(bytes->size(), 10u);
  EXPECT_EQ(bytes->front_as<unsigned char>()[9], 0xff);
}

TEST(RefCountedMemoryTest, StringTakesContents) {
  std::string text = "hello world";
  scoped_refptr<RefCountedString> str = RefCountedString::TakeString(&text);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(str->size(), 11u);
  EXPECT_EQ(std::memcmp(str->front(), "hello world", 11), 0);
  // An empty string yields null, not a pointer to its terminator.
  EXPECT_EQ(MakeRefCounted<RefCountedString>()->front(), nullptr);
}

TEST(RefCountedMemoryTest, StaticMemoryPointsAtTheGivenBytes) {
  static const char kData[] = "static";
  // The length 6 leaves out the closing NUL. Nothing is copied, so the bytes must outlive the
  // object, as a static array does.
  auto mem = MakeRefCounted<RefCountedStaticMemory>(kData, 6);
  EXPECT_EQ(mem->front_as<char>(), kData);
  EXPECT_EQ(mem->size(), 6u);
  auto empty = MakeRefCounted<RefCountedStaticMemory>();
  EXPECT_EQ(empty->size(), 0u);
  EXPECT_EQ(empty->front(), nullptr);
}

TEST(RefCountedMemoryTest, EqualsComparesContents) {
  scoped_refptr<RefCountedMemory> a =
      MakeRefCounted<RefCountedString>(std::string("abc"));
  scoped_refptr<RefCountedMemory> b =
      MakeRefCounted<RefCountedStaticMemory>("abc", 3);
  scoped_refptr<RefCountedMemory> c =
      MakeRefCounted<RefCountedStaticMemory>("abd", 3);
  scoped_refptr<RefCountedMemory> shorter =
      MakeRefCounted<RefCountedStaticMemory>("ab", 2);
  scoped_refptr<RefCountedMemory> empty1 = MakeRefCounted<RefCountedBytes>();
  scoped_refptr<RefCountedMemory> empty2 = MakeRefCounted<RefCountedString>();
  // String-backed and static memory compare equal because only the contents count.
  EXPECT_TRUE(a->Equals(b));
  EXPECT_FALSE(a->Equals(c));
  // "ab" is a prefix of "abc", so the sizes have to be compared as well as the bytes.
  EXPECT_FALSE(a->Equals(shorter));
  EXPECT_FALSE(a->Equals(nullptr));
  EXPECT_TRUE(empty1->Equals(empty2));
}

}  // namespace
}  // namespace base
