// The number lists against the stream's value-by-value forms: the same bytes,
// positions, sizes, appended numbers and errors on every kind of stream, with
// the storage or the data cut at every byte.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/jbase/byte_stream.h"
#include "core/jbase/external_memory_stream.h"
#include "core/jbase/memory_stream.h"
#include "core/jbase/string_stream.h"
#include "meeting/conference/common/record_list.h"
#include "meeting/conference/common/tests/support/hex.h"

namespace conf {
namespace {

// What one list operation left behind.
struct ListOutcome {
  // On failure this and error are both filled, and the two are compared together, so a list form
  // that fails with a different message than the value-by-value form counts as a mismatch even
  // when position and bytes agree.
  bool thrown = false;
  std::string error;
  size_t tell = 0;
  size_t size = 0;
  std::vector<uint8_t> storage;
  std::vector<int32_t> numbers;

  // EXPECT_EQ on two outcomes goes through this operator, so a field added to the struct has to be
  // added here as well, or a difference in it would go unnoticed.
  bool operator==(const ListOutcome& o) const {
    return thrown == o.thrown && error == o.error && tell == o.tell &&
           size == o.size && storage == o.storage && numbers == o.numbers;
  }
};

// gtest finds this operator through the argument's namespace and prints both outcomes with it when
// they differ. It has to stay in the same namespace as ListOutcome; otherwise a failure shows only
// a raw byte dump of the object.
std::ostream& operator<<(std::ostream& os, const ListOutcome& o) {
  os << (o.thrown ? "threw \"" + o.error + "\"" : std::string("no error"))
     << ", tell " << o.tell << ", size " << o.size << ", storage "
     << HexOf(o.storage.data(), o.storage.size()) << ", numbers";
  for (int32_t n : o.numbers)
    os << " " << n;
  return os;
}

// The forms the list functions replace.
void WriteNumbersOneByOne(base::ByteStream& stream,
                          const std::vector<int32_t>& list) {
  // The count takes four bytes and each number four more, so a list of two numbers becomes 12
  // bytes and an empty list is just the four-byte count.
  stream.WriteUInt32(static_cast<uint32_t>(list.size()));
  for (int32_t value : list)
    stream.WriteInt32(value);
}

void ReadNumbersOneByOne(base::ByteStream& stream, std::vector<int32_t>& list) {
  // The count is read as a signed value, so FF FF FF FF is -1 and the loop does not run at all.
  // Nothing is reserved from the count; a count that is too large fails at the first read past the
  // end, and the numbers pushed until then stay in the list.
  const int32_t count = stream.ReadInt32();
  for (int32_t i = 0; i < count; ++i)
    list.push_back(stream.ReadInt32());
}

// Runs |op| and records the stream afterwards; |storage| is what backs the
// stream (for a string stream, the string it appends to).
template <typename Op>
ListOutcome Record(base::ByteStream& stream,
                   std::vector<int32_t> numbers,
                   Op op,
                   const std::function<std::vector<uint8_t>()>& storage) {
  // The numbers parameter is a copy owned by this call. The operation appends to it, and it is
  // handed over to the outcome at the end, after a throw too, so partly read lists are compared as
  // well.
  ListOutcome out;
  try {
    op(stream, numbers);
  } catch (base::ByteStream::Exception* e) {
    // The stream throws its exception by pointer, so the handler owns it: the text has to be
    // copied out first and the object deleted afterwards.
    out.thrown = true;
    out.error = e->ToString();
    delete e;
  }
  // Position, size and storage are taken after success and after failure alike. A list form that
  // stops at another byte than the single writes, or leaves a partial number behind, is therefore
  // seen.
  out.tell = stream.Tell();
  out.size = stream.size();
  out.storage = storage();
  out.numbers = std::move(numbers);
  return out;
}

// A writable stream of one kind over |capacity| bytes of storage, |skip|
// bytes already written.
struct WriteTarget {
  // Members are destroyed in reverse order, so the stream goes before the block or text it was
  // built over. Moving the stream above these two would leave it pointing at freed storage while
  // it is being destroyed.
  std::vector<uint8_t> block;
  std::string text;
  std::unique_ptr<base::ByteStream> stream;
  std::function<std::vector<uint8_t>()> storage;
};

// The first three kinds work on storage of a fixed size that the target supplies. The last two
// take more bytes than they started with, so a short capacity is no error for them.
enum class WriteKind {
  kFixedBlock,
  kExternalBlock,
  kReadOnly,
  kGrowing,
  kString
};

// The target lives on the heap and is passed around by unique_ptr because the stream and the
// storage functions keep addresses inside it. Returned by value, it could move and leave those
// addresses stale.
std::unique_ptr<WriteTarget> MakeWriteTarget(WriteKind kind,
                                             size_t capacity,
                                             size_t skip) {
  auto t = std::make_unique<WriteTarget>();
  // Filling with 0xEE makes untouched bytes recognisable: after a write that was cut short, the
  // rest of the block should still read EE in both targets.
  t->block.assign(capacity, 0xEE);
  WriteTarget* raw = t.get();
  switch (kind) {
    case WriteKind::kFixedBlock:
      t->stream =
          std::make_unique<base::ByteStream>(t->block.data(), capacity, false);
      break;
    case WriteKind::kExternalBlock:
      t->stream = std::make_unique<base::ExternalMemoryStream>(t->block.data(),
                                                               capacity, false);
      break;
    case WriteKind::kReadOnly:
      t->stream =
          std::make_unique<base::ByteStream>(t->block.data(), capacity, true);
      break;
    case WriteKind::kGrowing:
      t->stream = std::make_unique<base::MemoryStream>(capacity);
      break;
    case WriteKind::kString:
      t->stream = std::make_unique<base::StringStream>(&t->text);
      break;
  }
  if (kind == WriteKind::kGrowing) {
    // The buffer address is fetched when the function is called and not when it is created, since
    // a growing stream may have replaced its buffer during the writes.
    t->storage = [raw] {
      const uint8_t* b = raw->stream->buffer();
      return std::vector<uint8_t>(b, b + raw->stream->size());
    };
  } else if (kind == WriteKind::kString) {
    t->storage = [raw] {
      return std::vector<uint8_t>(raw->text.begin(), raw->text.end());
    };
  } else {
    t->storage = [raw] { return raw->block; };
  }
  if (kind == WriteKind::kFixedBlock || kind == WriteKind::kExternalBlock ||
      kind == WriteKind::kReadOnly) {
    // Storage of a fixed size starts at its full length, so the skip is a seek, which works for
    // the read-only block too. The skipped bytes keep their EE fill.
    t->stream->Seek(skip);
  } else {
    // A growing stream starts out empty, so the skipped bytes have to be written to exist. A skip
    // of 5 writes A0 A1 A2 A3 A4.
    for (size_t i = 0; i < skip; ++i)
      t->stream->WriteUInt8(static_cast<uint8_t>(0xA0 + i));
  }
  return t;
}

// The values cover both ends of the 32-bit range, a negative number and zero. The last has four
// different bytes, so a wrong byte order cannot pass for the right one.
const std::vector<int32_t> kSomeNumbers = {1,         -2, 0x7FFFFFFF,
                                           INT32_MIN, 0,  0x01020304};

// This pins the bytes themselves, high byte first: the count 3, then 1, then -2 as FF FF FF FE.
// The comparisons with the value-by-value form could not notice if both forms changed together.
TEST(RecordListNumbers, WritesTheListForm) {
  base::MemoryStream stream;
  WriteInt32List(stream, {1, -2, 0x01020304});
  EXPECT_EQ(HexOf(stream), "00 00 00 03 00 00 00 01 FF FF FF FE 01 02 03 04");
}

TEST(RecordListNumbers, WriteMatchesValueByValueAtEveryCapacity) {
  struct Case {
    const char* name;
    WriteKind kind;
    size_t skip;
    std::vector<int32_t> list;
    // Whether a list that does not fit the storage is refused (fixed and
    // read-only storage) rather than grown into.
    bool fails_when_short;
  } kCases[] = {
      {"fixed block", WriteKind::kFixedBlock, 0, kSomeNumbers, true},
      {"fixed block, odd start", WriteKind::kFixedBlock, 3, kSomeNumbers, true},
      {"fixed block, empty list", WriteKind::kFixedBlock, 1, {}, true},
      {"external block", WriteKind::kExternalBlock, 2, kSomeNumbers, true},
      {"read-only block", WriteKind::kReadOnly, 0, kSomeNumbers, true},
      {"growing memory", WriteKind::kGrowing, 0, kSomeNumbers, false},
      {"growing memory, odd start", WriteKind::kGrowing, 5, kSomeNumbers,
       false},
      {"string", WriteKind::kString, 1, kSomeNumbers, false},
  };
  for (const Case& c : kCases) {
    // Offset just behind the list. With a skip of 3 and six numbers this is 3 + 4 + 24 = 31, so
    // capacities 3 to 35 are tried: 3 to 30 are too short, 31 fits exactly and the rest leave
    // room.
    const size_t full = c.skip + 4 + 4 * c.list.size();
    for (size_t capacity = c.skip; capacity <= full + 4; ++capacity) {
      SCOPED_TRACE(std::string(c.name) + ", capacity " +
                   std::to_string(capacity));
      // Two equal targets are needed because both forms write; on a shared one the second form
      // would find the bytes and the position left by the first.
      auto expected_target = MakeWriteTarget(c.kind, capacity, c.skip);
      auto actual_target = MakeWriteTarget(c.kind, capacity, c.skip);
      const ListOutcome expected = Record(
          *expected_target->stream, {},
          [&](base::ByteStream& s, std::vector<int32_t>&) {
            WriteNumbersOneByOne(s, c.list);
          },
          expected_target->storage);
      const ListOutcome actual = Record(
          *actual_target->stream, {},
          [&](base::ByteStream& s, std::vector<int32_t>&) {
            WriteInt32List(s, c.list);
          },
          actual_target->storage);
      EXPECT_EQ(actual, expected);
      // The read-only block refuses the write at any capacity, also when the list would fit. The
      // empty list on a fixed block still needs its count: with a skip of 1, capacities 1 to 4
      // throw and 5 is enough.
      const bool should_throw = c.kind == WriteKind::kReadOnly ||
                                (c.fails_when_short && capacity < full);
      EXPECT_EQ(actual.thrown, should_throw);
      if (!should_throw) {
        EXPECT_EQ(actual.tell, full);
      }
      // One more byte needs room behind the list, so a fixed block that is exactly full is left
      // out here. The growing kinds take the byte whatever capacity they began with.
      if (!should_throw && (capacity > full || !c.fails_when_short)) {
        // The stream goes on where the list ended.
        actual_target->stream->WriteUInt8(0x5A);
        EXPECT_EQ(actual_target->stream->Tell(), full + 1);
      }
    }
  }
}

// The list form of |list| with the count word replaced by |count|.
std::string Encoded(int32_t count, const std::vector<int32_t>& list) {
  // The count is a separate argument so that it can disagree with the numbers that follow, for
  // instance 9 announced and 6 present, or -1 with two numbers behind it.
  std::string text;
  base::StringStream stream(&text);
  stream.WriteInt32(count);
  for (int32_t value : list)
    stream.WriteInt32(value);
  return text;
}

enum class ReadKind { kBlock, kCopiedMemory, kExternalBlock, kString };

// The data is taken by reference and has to outlive the reader, since a reader may work directly
// on the caller's bytes. The casts to const settle which constructor is chosen, as data itself is
// not const.
std::unique_ptr<base::ByteStream> MakeReader(ReadKind kind, std::string& data) {
  switch (kind) {
    case ReadKind::kBlock:
      return std::make_unique<base::ByteStream>(
          static_cast<const void*>(data.data()), data.size());
    case ReadKind::kCopiedMemory:
      return std::make_unique<base::MemoryStream>(data.data(), data.size(),
                                                  true);
    case ReadKind::kExternalBlock:
      return std::make_unique<base::ExternalMemoryStream>(data.data(),
                                                          data.size(), true);
    case ReadKind::kString:
      return std::make_unique<base::StringStream>(
          static_cast<const std::string&>(data));
  }
  return nullptr;
}

TEST(RecordListNumbers, ReadMatchesValueByValueAtEveryLength) {
  struct Case {
    const char* name;
    ReadKind kind;
    int32_t count;  // the count word
    std::vector<int32_t> numbers;
  } kCases[] = {
      {"block", ReadKind::kBlock, 6, kSomeNumbers},
      {"copied memory", ReadKind::kCopiedMemory, 6, kSomeNumbers},
      {"external block", ReadKind::kExternalBlock, 6, kSomeNumbers},
      {"string", ReadKind::kString, 6, kSomeNumbers},
      {"count beyond the data", ReadKind::kBlock, 9, kSomeNumbers},
      {"count beyond the data, string", ReadKind::kString, 9, kSomeNumbers},
      {"count short of the data", ReadKind::kExternalBlock, 2, kSomeNumbers},
      {"huge count", ReadKind::kBlock, 0x7FFFFFFF, {5, 6}},
      {"negative count", ReadKind::kBlock, -1, {5, 6}},
      {"empty", ReadKind::kCopiedMemory, 0, {}},
  };
  for (const Case& c : kCases) {
    const std::string data = Encoded(c.count, c.numbers);
    // Zero and negative counts both ask for no numbers. Converting -1 to size_t directly would
    // give a huge value instead.
    const size_t wanted = c.count > 0 ? static_cast<size_t>(c.count) : 0;
    for (size_t length = 0; length <= data.size(); ++length) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(length) +
                   " bytes");
      std::string expected_data = data.substr(0, length);
      std::string actual_data = expected_data;
      auto expected_stream = MakeReader(c.kind, expected_data);
      auto actual_stream = MakeReader(c.kind, actual_data);
      // Reading leaves nothing to compare in the backing bytes, so the storage part of both
      // outcomes stays empty and cannot differ.
      auto no_storage = [] { return std::vector<uint8_t>(); };
      // The numbers are appended behind what the list held.
      const ListOutcome expected =
          Record(*expected_stream, {77}, ReadNumbersOneByOne, no_storage);
      const ListOutcome actual = Record(
          *actual_stream, {77},
          [](base::ByteStream& s, std::vector<int32_t>& list) {
            ReadInt32List(s, list);
          },
          no_storage);
      EXPECT_EQ(actual, expected);

      // Independently of the old form: every whole number before the cut
      // is appended, and a cut before the last wanted one throws.
      const size_t present = length < 4 ? 0 : (length - 4) / 4;
      // With a count of 6 only the full 28 bytes are enough; with a count of 2 any length from 12
      // is; with a count of -1 the four count bytes suffice. Below four bytes even the count
      // cannot be read.
      const bool complete = length >= 4 && present >= wanted;
      EXPECT_EQ(actual.thrown, !complete);
      const size_t appended = complete ? wanted : present;
      ASSERT_EQ(actual.numbers.size(), 1 + appended);
      EXPECT_EQ(actual.numbers[0], 77);
      for (size_t i = 0; i < appended; ++i)
        EXPECT_EQ(actual.numbers[1 + i], c.numbers[i]) << i;
      if (complete) {
        EXPECT_EQ(actual.tell, 4 + 4 * wanted);
      }
    }
  }
}

TEST(RecordListNumbers, RoundTripThroughTheListForm) {
  // The stream is asked for 3 bytes and the first list alone needs 28, so the writes also have to
  // carry existing bytes over as the storage grows.
  base::MemoryStream stream(3);
  WriteInt32List(stream, kSomeNumbers);
  WriteInt32List(stream, {});
  stream.WriteUInt8(0x42);
  // Writing and reading share one position, so the stream has to be rewound before the lists can
  // be read back.
  stream.Seek(0);
  std::vector<int32_t> first;
  std::vector<int32_t> second;
  ReadInt32List(stream, first);
  ReadInt32List(stream, second);
  EXPECT_EQ(first, kSomeNumbers);
  EXPECT_TRUE(second.empty());
  // The marker byte sits at offset 32, behind 28 bytes of numbers and the 4-byte empty list. It is
  // read correctly only if both reads stopped exactly at the end of their list.
  EXPECT_EQ(stream.ReadUInt8(), 0x42);
}

}  // namespace
}  // namespace conf
