/*
 * Runs a stream interface's default methods and a buffered copy function against a fake stream
 * whose transfers can be short, stalled or failing. The fake keeps the bytes it hands out apart
 * from the bytes it takes in, so one object can be source and sink in the same test. The loop
 * tests check the count along with the result, because a transfer that ends early still reports
 * what it moved. The copy tests hand the same buffer and pending count to a second call, which is
 * how an interrupted copy is resumed.
 */
#include "core/jbase/stream_interface.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "core/jbase/copy_stream.h"
#include "core/jbase/memory_stream.h"
#include "core/jbase/tests/byte_stream_expect.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Hands out at most |chunk| bytes per call; can be told to fail after a
// number of bytes or to report success without moving anything.
class TrickleStream : public StreamInterface {
 public:
  TrickleStream(std::string data, size_t chunk)
      : data_(std::move(data)), chunk_(chunk) {}

  StreamState GetState() const override { return SS_OPEN; }
  StreamResult Read(void* dst, size_t n, size_t* read, int*) override {
    // Stalling is tested before the end of the data, so a stalled stream reports success with zero
    // bytes whatever is left to read.
    if (stall_)
      return Stalled(read);
    if (read_pos_ >= data_.size())
      return SR_EOS;
    // The smallest bound wins. With ten bytes of data and a chunk of 3, calls asking for 8, 5 and
    // 2 bytes get 3, 3 and 2.
    size_t count = std::min({n, chunk_, data_.size() - read_pos_});
    std::memcpy(dst, data_.data() + read_pos_, count);
    read_pos_ += count;
    if (read)
      *read = count;
    return SR_SUCCESS;
  }
  StreamResult Write(const void* data,
                     size_t n,
                     size_t* written,
                     int*) override {
    if (stall_)
      return Stalled(written);
    // A write that would cross the limit is cut short and succeeds; only the next one, with no
    // room left, fails. The error return leaves *written untouched.
    if (sunk_.size() >= write_limit_)
      return SR_ERROR;
    size_t count = std::min({n, chunk_, write_limit_ - sunk_.size()});
    sunk_.append(static_cast<const char*>(data), count);
    if (written)
      *written = count;
    return SR_SUCCESS;
  }
  void Close() override {}

  void set_stall(bool stall) { stall_ = stall; }
  void set_write_limit(size_t limit) { write_limit_ = limit; }
  const std::string& sunk() const { return sunk_; }

 private:
  StreamResult Stalled(size_t* count) {
    if (count)
      *count = 0;
    return SR_SUCCESS;
  }

  std::string data_;
  size_t chunk_;
  size_t read_pos_ = 0;
  bool stall_ = false;
  // The default is so large that n or chunk_ decides the size of a write until a test sets a
  // limit.
  size_t write_limit_ = SIZE_MAX;
  std::string sunk_;
};

TEST(StreamInterfaceTest, DefaultsOfTheInterface) {
  TrickleStream stream("", 1);
  size_t n = 5;
  // TrickleStream overrides none of the methods called in this test, so the answers are the
  // interface's own.
  EXPECT_EQ(stream.GetReadData(&n), nullptr);
  EXPECT_EQ(stream.GetWriteBuffer(&n), nullptr);
  EXPECT_FALSE(stream.SetPosition(0));
  EXPECT_FALSE(stream.GetPosition(&n));
  EXPECT_FALSE(stream.GetSize(&n));
  EXPECT_FALSE(stream.GetAvailable(&n));
  EXPECT_FALSE(stream.GetWriteRemaining(&n));
  EXPECT_FALSE(stream.Flush());
  EXPECT_TRUE(stream.ReserveSize(100));
}

TEST(StreamInterfaceTest, ReadAllAndWriteAllLoopOverShortTransfers) {
  TrickleStream stream("0123456789", 3);
  char buf[8] = {};
  size_t read = 0;
  EXPECT_EQ(stream.ReadAll(buf, 8, &read, nullptr), SR_SUCCESS);
  EXPECT_EQ(read, 8u);
  EXPECT_EQ(std::string(buf, 8), "01234567");
  // Only "89" is left, so the call ends early, yet the count still tells how many bytes reached
  // the buffer.
  EXPECT_EQ(stream.ReadAll(buf, 5, &read, nullptr), SR_EOS);
  EXPECT_EQ(read, 2u);
  // Asking for zero bytes succeeds even at the end of the data, where a direct Read would return
  // SR_EOS.
  EXPECT_EQ(stream.ReadAll(buf, 0, &read, nullptr), SR_SUCCESS);
  EXPECT_EQ(read, 0u);

  size_t written = 0;
  EXPECT_EQ(stream.WriteAll("abcdefg", 7, &written, nullptr), SR_SUCCESS);
  EXPECT_EQ(written, 7u);
  stream.set_write_limit(9);
  // Seven bytes are already sunk, so the limit of 9 leaves room for "hi"; the following Write
  // returns SR_ERROR and the count stays at 2.
  EXPECT_EQ(stream.WriteAll("hijk", 4, &written, nullptr), SR_ERROR);
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(stream.sunk(), "abcdefghi");
}

TEST(StreamInterfaceTest, StreamThatMakesNoProgressEndsTheLoops) {
  TrickleStream stream("abc", 3);
  stream.set_stall(true);
  char buf[4];
  // Starts at a value other than zero, so the zero checked below must have been stored by the
  // call.
  size_t n = 9;
  // Success with zero bytes must end the loop, or ReadAll would spin for ever on a stream that
  // never moves.
  EXPECT_EQ(stream.ReadAll(buf, 4, &n, nullptr), SR_EOS);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(stream.WriteAll("abcd", 4, &n, nullptr), SR_EOS);
  EXPECT_EQ(n, 0u);
  std::string line;
  EXPECT_EQ(stream.ReadLine(line), SR_EOS);
}

TEST(StreamInterfaceTest, ReadLineSplitsAtLineFeeds) {
  // Only the line feed ends a line, so the carriage return stays in the text. A last line without
  // a line feed still counts as success; SR_EOS comes when there is nothing more to return.
  TrickleStream stream("one\n\ntwo\r\nlast", 2);
  std::string line;
  EXPECT_EQ(stream.ReadLine(line), SR_SUCCESS);
  EXPECT_EQ(line, "one");
  EXPECT_EQ(stream.ReadLine(line), SR_SUCCESS);
  EXPECT_EQ(line, "");
  EXPECT_EQ(stream.ReadLine(line), SR_SUCCESS);
  EXPECT_EQ(line, "two\r");
  EXPECT_EQ(stream.ReadLine(line), SR_SUCCESS);
  EXPECT_EQ(line, "last");
  EXPECT_EQ(stream.ReadLine(line), SR_EOS);
  EXPECT_EQ(line, "");
}

TEST(CopyStreamTest, CopiesEverythingThroughASmallBuffer) {
  std::string data;
  // Stepping by 7 goes through all 256 byte values, zero included, so a copy that treated the data
  // as text would show up.
  for (int i = 0; i < 1000; ++i)
    data += static_cast<char>(i * 7);
  TrickleStream source(data, 13);
  MemoryStream sink;
  char buffer[64];
  size_t pending = 0;
  EXPECT_EQ(CopyStream(&source, buffer, sizeof(buffer), &sink, &pending),
            SR_SUCCESS);
  EXPECT_EQ(pending, 0u);
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(sink.buffer()), sink.size()),
      data);
}

TEST(CopyStreamTest, SinkFailureKeepsUnwrittenBytesPending) {
  // One read delivers all ten bytes; the sink then takes four, takes two and refuses, which leaves
  // four in the buffer.
  TrickleStream source("abcdefghij", 10);
  TrickleStream sink("", 4);
  sink.set_write_limit(6);
  char buffer[10];
  size_t pending = 0;
  EXPECT_EQ(CopyStream(&source, buffer, sizeof(buffer), &sink, &pending),
            SR_ERROR);
  EXPECT_EQ(sink.sunk(), "abcdef");
  ASSERT_EQ(pending, 4u);
  // The unwritten bytes sit at the front of the buffer, so the buffer must stay unchanged until
  // the next call.
  EXPECT_EQ(std::string(buffer, 4), "ghij");

  // Resuming with the pending bytes finishes the copy.
  sink.set_write_limit(100);
  // The source is already at its end, so "ghij" can only come from the buffer.
  EXPECT_EQ(CopyStream(&source, buffer, sizeof(buffer), &sink, &pending),
            SR_SUCCESS);
  EXPECT_EQ(sink.sunk(), "abcdefghij");
  EXPECT_EQ(pending, 0u);
}

TEST(CopyStreamTest, NoBufferIsAnError) {
  TrickleStream source("abc", 3);
  MemoryStream sink;
  char buffer[1];
  EXPECT_EQ(CopyStream(&source, buffer, 0, &sink, nullptr), SR_ERROR);
}

}  // namespace
}  // namespace base
