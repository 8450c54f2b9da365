/*
 * Writes real files through FileStream and CircularFileStream in a temporary directory and
 * compares their raw contents with literal bytes. Typed values and framed objects need their exact
 * length and report a stream error otherwise, while raw Read() and Write() return a status and a
 * count. The circular stream keeps the first half of its allowed size and reuses the second half
 * for later data; opened again for reading, it returns the surviving parts in the order they were
 * written.
 */
#include "core/jbase/file_stream.h"

#include <string>
#include <vector>

#include "base/file.h"
#include "base/file_path.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "core/jbase/circular_file_stream.h"
#include "core/jbase/tests/byte_stream_expect.h"
#include "gtest/gtest.h"

namespace base {
namespace {

constexpr int kCreateWrite = File::FLAG_CREATE_ALWAYS | File::FLAG_WRITE;
constexpr int kOpenRead = File::FLAG_OPEN | File::FLAG_READ;
constexpr int kOpenReadWrite =
    File::FLAG_OPEN | File::FLAG_READ | File::FLAG_WRITE;

class FileStreamTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  FilePath PathOf(const char* name) const {
    return dir_.GetPath().AppendASCII(name);
  }
  FilePath MakeFile(const char* name, const std::string& contents) const {
    FilePath path = PathOf(name);
    EXPECT_TRUE(WriteFile(path, contents));
    return path;
  }
  // Reads the file without the stream under test, so that stream must be closed or flushed first
  // for its last bytes to show.
  static std::string Contents(const FilePath& path) {
    std::string contents;
    EXPECT_TRUE(ReadFileToString(path, &contents));
    return contents;
  }

  ScopedTempDir dir_;
};

TEST_F(FileStreamTest, TypedValuesRoundTripThroughAFile) {
  const FilePath path = PathOf("doc.bin");
  {
    FileStream out;
    ASSERT_TRUE(out.Open(path, kCreateWrite));  // the whiteboard's 0x48
    EXPECT_EQ(kCreateWrite, 0x48);
    EXPECT_EQ(out.GetState(), SS_OPEN);
    EXPECT_FALSE(out.read_only());
    out << int32_t{258} << 1.0 << true;
    out.WriteString("abc");
    EXPECT_EQ(out.Tell(), 4u + 8u + 1u + 4u);
    EXPECT_TRUE(out.Flush());
  }
  // Numbers are big-endian: 258 is 00 00 01 02, and 1.0 starts with 3F F0. The string has a
  // one-byte length in front, giving 4 + 8 + 1 + 4 = 17 bytes. The explicit 17 is needed because
  // the literal contains zeros, and "\x03" stands apart because a, b and c would be taken as
  // further hex digits.
  EXPECT_EQ(Contents(path), std::string("\0\0\x01\x02\x3F\xF0\0\0\0\0\0\0\x01"
                                        "\x03"
                                        "abc",
                                        17));
  FileStream in;
  ASSERT_TRUE(in.Open(path, kOpenRead));
  EXPECT_TRUE(in.read_only());
  EXPECT_EQ(in.ReadInt32(), 258);
  EXPECT_EQ(in.ReadDouble(), 1.0);
  EXPECT_TRUE(in.ReadBool());
  std::string s;
  in.ReadString(s);
  EXPECT_EQ(s, "abc");
  EXPECT_BYTE_STREAM_ERROR(in.ReadUInt8(), "ReadBytes", "ReadBufferError");
}

TEST_F(FileStreamTest, EndOfFileAndZeroLengthReads) {
  FileStream in;
  ASSERT_TRUE(in.Open(MakeFile("two", "ab"), kOpenRead));
  char buf[4];
  size_t read = 0;
  // A short read is a success with 2 bytes; SR_EOS comes only when nothing is left. A request for
  // zero bytes succeeds even at the end.
  EXPECT_EQ(in.Read(buf, 4, &read, nullptr), SR_SUCCESS);
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(in.Read(buf, 4, &read, nullptr), SR_EOS);
  read = 9;
  EXPECT_EQ(in.Read(buf, 0, &read, nullptr), SR_SUCCESS);
  EXPECT_EQ(read, 0u);
  size_t available = 5;
  EXPECT_TRUE(in.GetAvailable(&available));
  EXPECT_EQ(available, 0u);
  EXPECT_TRUE(in.GetAvailable(nullptr));
}

TEST_F(FileStreamTest, DataLessWriteSkipsThenAppendsZeros) {
  const FilePath path = MakeFile("twenty", std::string(20, 'x'));
  FileStream stream;
  ASSERT_TRUE(stream.Open(path, kOpenReadWrite));
  ASSERT_TRUE(stream.SetPosition(10));
  size_t written = 0;
  // Null data moves on without changing existing bytes: from position 10, the 10 bytes up to the
  // end are skipped and the other 15 are appended as zeros.
  EXPECT_EQ(stream.Write(nullptr, 25, &written, nullptr), SR_SUCCESS);
  EXPECT_EQ(written, 25u);
  EXPECT_EQ(stream.Tell(), 35u);
  stream.Close();
  EXPECT_EQ(Contents(path), std::string(20, 'x') + std::string(15, '\0'));
}

TEST_F(FileStreamTest, DataLessWriteOnReadOnlyStreamOnlyMoves) {
  const FilePath path = MakeFile("four", "abcd");
  FileStream stream;
  ASSERT_TRUE(stream.Open(path, kOpenRead));
  stream.Skip(3);
  EXPECT_EQ(stream.Tell(), 3u);
  size_t written = 0;
  EXPECT_EQ(stream.Write(nullptr, 10, &written, nullptr), SR_SUCCESS);
  EXPECT_EQ(written, 10u);
  EXPECT_EQ(stream.Tell(), 13u);
  size_t available = 7;
  EXPECT_TRUE(stream.GetAvailable(&available));
  // Position 13 lies past the end of the 4-byte file. The result stops at 0, where 4 - 13 would
  // wrap around in size_t.
  EXPECT_EQ(available, 0u);
  stream.Close();
  EXPECT_EQ(Contents(path), "abcd");
}

TEST_F(FileStreamTest, DataLessWritePastTheEndOnlySeeks) {
  const FilePath path = MakeFile("short", "ab");
  FileStream stream;
  ASSERT_TRUE(stream.Open(path, kOpenReadWrite));
  ASSERT_TRUE(stream.SetPosition(6));
  size_t written = 0;
  // Starting at 6, already past the 2-byte file, the call only moves and appends no zeros, unlike
  // one that starts inside the file. The size stays 2 until 'z' lands at 10 and leaves a gap of 8
  // bytes.
  EXPECT_EQ(stream.Write(nullptr, 4, &written, nullptr), SR_SUCCESS);
  EXPECT_EQ(written, 4u);
  EXPECT_EQ(stream.Tell(), 10u);
  size_t size = 0;
  EXPECT_TRUE(stream.GetSize(&size));
  EXPECT_EQ(size, 2u);
  // The gap reads as zeros once data lands behind it.
  stream.WriteUInt8('z');
  stream.Close();
  EXPECT_EQ(Contents(path), std::string("ab") + std::string(8, '\0') + "z");
}

TEST_F(FileStreamTest, DataIntoReadOnlyStreamFailsAndLeavesTheFile) {
  const FilePath path = MakeFile("keep", "keep");
  FileStream stream;
  ASSERT_TRUE(stream.Open(path, kOpenRead));
  int error = -1;
  EXPECT_EQ(stream.Write("new", 3, nullptr, &error), SR_ERROR);
  EXPECT_EQ(error, -1);
  EXPECT_BYTE_STREAM_ERROR(stream.WriteInt32(1), "WriteBytes",
                           "WriteBufferError");
  stream.Close();
  EXPECT_EQ(Contents(path), "keep");
}

TEST_F(FileStreamTest, FramedObjectsInAFile) {
  class Pair : public StreamObject {
   public:
    // Must take the fields in the order Write() puts them, since the frame carries only a length
    // and the raw values.
    void Read(ByteStream& s) override { s >> a >> b; }
    void Write(ByteStream& s) const override { s << a << b; }
    int32_t a = 0;
    int16_t b = 0;
  } pair;
  pair.a = 9;
  pair.b = -2;
  const FilePath path = PathOf("framed");
  {
    FileStream out;
    ASSERT_TRUE(out.Open(path, kCreateWrite));
    out.WriteFramedObject(pair);
    out.WriteUInt8(0x42);
  }
  // The length 0x0A counts its own four bytes: 4, plus 4 for a and 2 for b. The 0x42 behind the
  // frame later shows that reading stops exactly at its end.
  EXPECT_EQ(Contents(path),
            std::string("\0\0\0\x0A\0\0\0\x09\xFF\xFE\x42", 11));
  FileStream in;
  ASSERT_TRUE(in.Open(path, kOpenRead));
  Pair back;
  in.ReadFramedObject(back);
  EXPECT_EQ(back.a, 9);
  EXPECT_EQ(back.b, -2);
  EXPECT_EQ(in.ReadUInt8(), 0x42);

  // A frame claiming more than the file holds fails before its object reads.
  FileStream lying;
  ASSERT_TRUE(
      lying.Open(MakeFile("lying", std::string("\0\0\x10\0ab", 6)), kOpenRead));
  EXPECT_BYTE_STREAM_ERROR(lying.ReadFramedObject(back), "ReadBytes",
                           "ReadBufferError");
}

TEST_F(FileStreamTest, ClosedStreamFailsQuietly) {
  FileStream stream;
  EXPECT_EQ(stream.GetState(), SS_CLOSED);
  size_t n = 0;
  EXPECT_FALSE(stream.GetPosition(&n));
  EXPECT_FALSE(stream.GetSize(&n));
  EXPECT_FALSE(stream.GetAvailable(&n));
  EXPECT_FALSE(stream.SetPosition(0));
  EXPECT_FALSE(stream.Flush());
  // ReserveSize() succeeds even on a closed stream, so its result does not tell whether a file is
  // open.
  EXPECT_TRUE(stream.ReserveSize(100));
  char c;
  EXPECT_EQ(stream.Read(&c, 1, nullptr, nullptr), SR_EOS);
  EXPECT_EQ(stream.Write("x", 1, nullptr, nullptr), SR_EOS);
  EXPECT_EQ(stream.Tell(), ByteStream::kNoPosition);

  EXPECT_FALSE(stream.Open(PathOf("missing"), kOpenReadWrite));
  EXPECT_EQ(stream.GetState(), SS_CLOSED);
  // read_only() follows the flags of the latest Open(), even when that call failed.
  EXPECT_FALSE(stream.read_only());
  EXPECT_FALSE(stream.Open(PathOf("missing"), kOpenRead));
  EXPECT_TRUE(stream.read_only());
}

TEST_F(FileStreamTest, OpenClosesThePreviousFile) {
  FileStream stream;
  ASSERT_TRUE(stream.Open(MakeFile("a", "first"), kOpenRead));
  ASSERT_TRUE(stream.Open(MakeFile("b", "xy"), kOpenRead));
  size_t size = 0;
  EXPECT_TRUE(stream.GetSize(&size));
  EXPECT_EQ(size, 2u);
  stream.Close();
  EXPECT_EQ(stream.GetState(), SS_CLOSED);
  stream.Close();
}

// ---------------------------------------------------------------------------

std::string Pattern(size_t n, char base) {
  std::string s;
  // Neighbouring bytes differ, so data landing at a shifted offset shows up unless the shift is a
  // multiple of 26.
  for (size_t i = 0; i < n; ++i)
    s += static_cast<char>(base + i % 26);
  return s;
}

std::string ReadAllOf(CircularFileStream& stream) {
  std::string out;
  char buf[7];
  size_t read = 0;
  StreamResult result;
  while ((result = stream.Read(buf, sizeof(buf), &read, nullptr)) ==
         SR_SUCCESS) {
    out.append(buf, read);
  }
  EXPECT_EQ(result, SR_EOS);
  return out;
}

TEST_F(FileStreamTest, CircularWriteWrapsToTheMarkedHalf) {
  const FilePath path = PathOf("ring.log");
  CircularFileStream ring(100);
  ASSERT_TRUE(ring.Open(path, kCreateWrite));
  const std::string first = Pattern(150, 'a');
  size_t written = 0;
  // A single Write() stops at the maximum and reports 100 of the 150 bytes; the rest is not
  // stored.
  EXPECT_EQ(ring.Write(first.data(), 150, &written, nullptr), SR_SUCCESS);
  EXPECT_EQ(written, 100u);
  const std::string second = Pattern(50, 'A');
  // The position is at the maximum, so the ring goes back to 50 and fills 50 to 99. The third
  // write wraps the same way and ends at 80.
  EXPECT_EQ(ring.Write(second.data(), 50, &written, nullptr), SR_SUCCESS);
  EXPECT_EQ(written, 50u);
  EXPECT_EQ(ring.Tell(), 100u);
  const std::string third(30, '#');
  ring.WriteBytes(third.data(), third.size());
  EXPECT_EQ(ring.Tell(), 80u);
  ring.Close();

  const std::string file = Contents(path);
  EXPECT_EQ(file, first.substr(0, 50) + third + second.substr(30));

  // Read back in time order: earliest half, older ring part, newest part.
  ASSERT_TRUE(ring.Open(path, kOpenRead));
  EXPECT_EQ(ReadAllOf(ring), first.substr(0, 50) + second.substr(30) + third);
}

TEST_F(FileStreamTest, CircularFileThatNeverWrappedReadsAsWritten) {
  const FilePath path = PathOf("small.log");
  CircularFileStream ring(100);
  ASSERT_TRUE(ring.Open(path, kCreateWrite));
  ring.WriteString("hello");
  ring.WriteInt32(7);
  ring.Close();
  ASSERT_TRUE(ring.Open(path, kOpenRead));
  EXPECT_EQ(ReadAllOf(ring), std::string("\x05hello\0\0\0\x07", 10));
}

TEST_F(FileStreamTest, CircularReadOrdersTheThreeParts) {
  const FilePath path = PathOf("edge.log");
  CircularFileStream ring(10);
  ASSERT_TRUE(ring.Open(path, kCreateWrite));
  ring.WriteBytes("0123456789", 10);
  ring.WriteBytes("abcde", 5);  // wraps to 5 and ends at the maximum
  ring.WriteBytes("XY", 2);     // wraps again: last write at 7
  ring.Close();
  EXPECT_EQ(Contents(path), "01234XYcde");
  ASSERT_TRUE(ring.Open(path, kOpenRead));
  // With a size of 10, a wrap goes back to 5. The last write ended at 7, so the reader returns
  // bytes 0 to 4, then 7 to 9 ("cde"), then 5 and 6 ("XY").
  EXPECT_EQ(ReadAllOf(ring), "01234cdeXY");

  // A last write that ended inside the newest half.
  const FilePath exact = PathOf("exact.log");
  CircularFileStream ring2(10);
  ASSERT_TRUE(ring2.Open(exact, kCreateWrite));
  ring2.WriteBytes("0123456789", 10);
  ring2.WriteBytes("abc", 3);
  ring2.Close();
  ASSERT_TRUE(ring2.Open(exact, kOpenRead));
  EXPECT_EQ(Contents(exact), "01234abc89");
  // Here the last write ended at 8, which gives "01234", then "89", then "abc".
  EXPECT_EQ(ReadAllOf(ring2), "0123489abc");
}

TEST_F(FileStreamTest, CircularWithoutRoomTakesNothing) {
  CircularFileStream ring(0);
  ASSERT_TRUE(ring.Open(PathOf("none.log"), kCreateWrite));
  size_t written = 9;
  // With no room a raw write still succeeds, with a count of 0. A caller that repeats until its
  // data is gone must treat that count as a failure, as WriteInt32() does below.
  EXPECT_EQ(ring.Write("abc", 3, &written, nullptr), SR_SUCCESS);
  EXPECT_EQ(written, 0u);
  // An exact write cannot complete, and does not spin.
  EXPECT_BYTE_STREAM_ERROR(ring.WriteInt32(1), "WriteBytes",
                           "WriteBufferError");
}

}  // namespace
}  // namespace base
