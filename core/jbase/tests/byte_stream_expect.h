// Test helpers for byte-stream errors, which are thrown as pointers.
#ifndef CORE_JBASE_TESTS_BYTE_STREAM_EXPECT_H_
#define CORE_JBASE_TESTS_BYTE_STREAM_EXPECT_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "gtest/gtest.h"

namespace base {
namespace test {

// Runs |body| and answers the exception it threw (null when none).
template <typename Body>
std::unique_ptr<ByteStream::Exception> CatchByteStreamError(Body&& body) {
  try {
    body();
  } catch (ByteStream::Exception* e) {
    return std::unique_ptr<ByteStream::Exception>(e);
  }
  return nullptr;
}

#define EXPECT_BYTE_STREAM_ERROR(statement, op, text)                     \
  do {                                                                    \
    auto caught = ::base::test::CatchByteStreamError([&] { statement; }); \
    ASSERT_TRUE(caught) << "no error from: " #statement;                  \
    EXPECT_EQ(caught->operation(), op);                                   \
    EXPECT_EQ(caught->detail(), text);                                    \
    EXPECT_EQ(caught->code(), 0);                                         \
  } while (0)

inline std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values)
    out.push_back(static_cast<uint8_t>(v));
  return out;
}

// The first |n| bytes of a stream's buffer.
inline std::vector<uint8_t> Contents(const ByteStream& stream) {
  const uint8_t* p = stream.buffer();
  return std::vector<uint8_t>(p, p + stream.size());
}

}  // namespace test
}  // namespace base

#endif  // CORE_JBASE_TESTS_BYTE_STREAM_EXPECT_H_
