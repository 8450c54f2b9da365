/*
 * Runs the file class against real files in a temporary directory made anew for each test. The
 * checks cover how the open flags decide between opening, creating and truncating, then reads and
 * writes by offset or current position, and finally metadata, append mode, ownership and error
 * returns. Failures show up as -1, false or an invalid object.
 */
#include "base/file.h"

#include <string>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Gives each test its own directory, so fixed names such as "file" cannot collide between tests.
class FileTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without a directory.
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  FilePath Path(const char* name) { return temp_dir_.GetPath().Append(name); }

  ScopedTempDir temp_dir_;
};

// The blocks build on one another and must stay in order: each finds the file as the previous ones
// left it. The scopes close each File before the next block opens the same path.
TEST_F(FileTest, OpenDispositions) {
  FilePath path = Path("file");
  {
    File file(path, File::FLAG_OPEN | File::FLAG_READ);
    EXPECT_FALSE(file.IsValid());
    EXPECT_EQ(File::FILE_ERROR_NOT_FOUND, file.error_details());
    EXPECT_EQ("FILE_ERROR_NOT_FOUND",
              File::ErrorToString(file.error_details()));
  }
  {
    File file(path, File::FLAG_CREATE | File::FLAG_WRITE);
    ASSERT_TRUE(file.IsValid());
    EXPECT_TRUE(file.created());
    EXPECT_EQ(File::FILE_OK, file.error_details());
    EXPECT_EQ(3, file.Write(0, "abc", 3));
  }
  {
    File file(path, File::FLAG_CREATE | File::FLAG_WRITE);
    EXPECT_FALSE(file.IsValid());
    EXPECT_EQ(File::FILE_ERROR_EXISTS, file.error_details());
  }
  {
    // The file exists, so open-always leaves its 3 bytes alone and reports that nothing was
    // created.
    File file(path, File::FLAG_OPEN_ALWAYS | File::FLAG_READ);
    ASSERT_TRUE(file.IsValid());
    EXPECT_FALSE(file.created());
    EXPECT_EQ(3, file.GetLength());
  }
  {
    File file(Path("new"), File::FLAG_OPEN_ALWAYS | File::FLAG_WRITE);
    ASSERT_TRUE(file.IsValid());
    EXPECT_TRUE(file.created());
  }
  {
    // Create-always empties the existing "abc". The two bytes written afterwards give the next
    // block something to truncate.
    File file(path, File::FLAG_CREATE_ALWAYS | File::FLAG_WRITE);
    ASSERT_TRUE(file.IsValid());
    EXPECT_EQ(0, file.GetLength());
    EXPECT_EQ(2, file.Write(0, "xy", 2));
  }
  {
    File file(path, File::FLAG_OPEN_TRUNCATED | File::FLAG_WRITE);
    ASSERT_TRUE(file.IsValid());
    EXPECT_EQ(0, file.GetLength());
  }
  {
    // No disposition, or two of them, is refused.
    File none(path, File::FLAG_READ);
    EXPECT_FALSE(none.IsValid());
    File two(path, File::FLAG_OPEN | File::FLAG_CREATE | File::FLAG_READ);
    EXPECT_FALSE(two.IsValid());
    EXPECT_EQ(File::FILE_ERROR_INVALID_OPERATION, two.error_details());
  }
}

TEST_F(FileTest, ReadWriteAtOffsets) {
  File file(Path("rw"), File::FLAG_CREATE | File::FLAG_READ | File::FLAG_WRITE);
  ASSERT_TRUE(file.IsValid());
  EXPECT_EQ(5, file.Write(0, "hello", 5));
  // Writing past the end leaves a zero-filled gap.
  EXPECT_EQ(5, file.Write(10, "world", 5));
  EXPECT_EQ(15, file.GetLength());
  char buffer[32] = {};
  // Asks for 32 bytes and gets the 15 there are: a short read is a normal result, not an error.
  EXPECT_EQ(15, file.Read(0, buffer, sizeof(buffer)));
  // The explicit length is needed because the string would otherwise end at the first NUL.
  EXPECT_EQ(std::string("hello\0\0\0\0\0world", 15), std::string(buffer, 15));
  // From offset 12 of 15 only 3 bytes are left.
  EXPECT_EQ(3, file.Read(12, buffer, 10));
  EXPECT_EQ("rld", std::string(buffer, 3));
  EXPECT_EQ(0, file.Read(15, buffer, 10));  // At the end.
  EXPECT_EQ(0, file.Read(100, buffer, 10));
  // A negative offset or size is an error and gives -1, unlike the 0 for reading at or past the
  // end.
  EXPECT_EQ(-1, file.Read(-1, buffer, 10));
  EXPECT_EQ(-1, file.Write(0, "x", -1));
  // Positioned calls do not move the current position.
  EXPECT_EQ(0, file.Seek(File::FROM_CURRENT, 0));
}

TEST_F(FileTest, SeekAndCurrentPosition) {
  File file(Path("seek"),
            File::FLAG_CREATE | File::FLAG_READ | File::FLAG_WRITE);
  ASSERT_TRUE(file.IsValid());
  EXPECT_EQ(6, file.WriteAtCurrentPos("abcdef", 6));
  // Moving by 0 from the current position is the way to ask where it is.
  EXPECT_EQ(6, file.Seek(File::FROM_CURRENT, 0));
  EXPECT_EQ(2, file.Seek(File::FROM_BEGIN, 2));
  char buffer[4];
  EXPECT_EQ(2, file.ReadAtCurrentPos(buffer, 2));
  EXPECT_EQ("cd", std::string(buffer, 2));
  // One before the end of 6 bytes is offset 5, so the next read gets only 'f' although it asks for
  // 4.
  EXPECT_EQ(5, file.Seek(File::FROM_END, -1));
  EXPECT_EQ(1, file.ReadAtCurrentPos(buffer, 4));
  EXPECT_EQ('f', buffer[0]);
  EXPECT_EQ(0, file.ReadAtCurrentPos(buffer, 4));
  EXPECT_EQ(-1, file.Seek(File::FROM_BEGIN, -5));
}

TEST_F(FileTest, SetLengthGetInfoFlush) {
  File file(Path("len"),
            File::FLAG_CREATE | File::FLAG_READ | File::FLAG_WRITE);
  ASSERT_TRUE(file.IsValid());
  EXPECT_EQ(4, file.Write(0, "abcd", 4));
  EXPECT_TRUE(file.SetLength(2));
  EXPECT_EQ(2, file.GetLength());
  // Growing again fills with zeros: the "cd" cut off by the shorter length does not come back.
  EXPECT_TRUE(file.SetLength(8));
  char buffer[8];
  EXPECT_EQ(8, file.Read(0, buffer, 8));
  EXPECT_EQ(std::string("ab\0\0\0\0\0\0", 8), std::string(buffer, 8));
  EXPECT_FALSE(file.SetLength(-1));
  EXPECT_TRUE(file.Flush());
  File::Info info;
  ASSERT_TRUE(file.GetInfo(&info));
  EXPECT_EQ(8, info.size);
  EXPECT_FALSE(info.is_directory);
  EXPECT_FALSE(info.last_modified.is_null());
  // A whole number of seconds, so the time survives the round trip through the file system
  // exactly.
  Time when = Time::FromTimeT(1500000000);
  EXPECT_TRUE(file.SetTimes(when, when));
  ASSERT_TRUE(file.GetInfo(&info));
  EXPECT_EQ(1500000000, info.last_modified.ToTimeT());
}

TEST_F(FileTest, AppendWritesAtTheEnd) {
  FilePath path = Path("log");
  // The existing text shows that opening for append keeps it.
  ASSERT_TRUE(WriteFile(path, "start|"));
  // The flags the tagged log passes: open-always with append (132).
  File file(path, File::FLAG_OPEN_ALWAYS | File::FLAG_APPEND);
  ASSERT_TRUE(file.IsValid());
  EXPECT_EQ(4, file.WriteAtCurrentPos("one|", 4));
  // Even a positioned write goes to the end.
  EXPECT_EQ(3, file.Write(0, "two", 3));
  // Closed explicitly so that IsValid can be seen to turn false, and before the contents are read
  // back by path.
  file.Close();
  EXPECT_FALSE(file.IsValid());
  std::string contents;
  ASSERT_TRUE(ReadFileToString(path, &contents));
  EXPECT_EQ("start|one|two", contents);
}

TEST_F(FileTest, ReadOnlyFileRefusesWrites) {
  FilePath path = Path("ro");
  ASSERT_TRUE(WriteFile(path, "data"));
  File file(path, File::FLAG_OPEN | File::FLAG_READ);
  ASSERT_TRUE(file.IsValid());
  // Opening succeeds; the missing write flag only shows when a write is tried.
  EXPECT_EQ(-1, file.Write(0, "x", 1));
  EXPECT_EQ(-1, file.WriteAtCurrentPos("x", 1));
  std::string contents;
  ASSERT_TRUE(ReadFileToString(path, &contents));
  EXPECT_EQ("data", contents);
}

TEST_F(FileTest, DeleteOnCloseAndMove) {
  FilePath path = Path("doomed");
  File file(path, File::FLAG_CREATE | File::FLAG_READ | File::FLAG_WRITE |
                      File::FLAG_DELETE_ON_CLOSE);
  ASSERT_TRUE(file.IsValid());
  // The name is already gone while the file is open, so nobody can open it by path, but the handle
  // keeps the data alive.
  EXPECT_FALSE(PathExists(path));
  // Still usable while open.
  EXPECT_EQ(3, file.Write(0, "abc", 3));
  // Moving hands over the open handle and leaves the source invalid, so only one object closes it.
  File moved(std::move(file));
  EXPECT_FALSE(file.IsValid());
  ASSERT_TRUE(moved.IsValid());
  char buffer[3];
  EXPECT_EQ(3, moved.Read(0, buffer, 3));
  File duplicate = moved.Duplicate();
  ASSERT_TRUE(duplicate.IsValid());
  // The duplicate has a handle of its own on the same file, hence the same length of 3.
  EXPECT_NE(moved.GetPlatformFile(), duplicate.GetPlatformFile());
  EXPECT_EQ(3, duplicate.GetLength());
}

TEST_F(FileTest, InvalidFileAnswersErrors) {
  // A default-constructed File has nothing open, and the calls below must report that as an error
  // instead of crashing.
  File file;
  char c;
  EXPECT_FALSE(file.IsValid());
  EXPECT_EQ(-1, file.Read(0, &c, 1));
  EXPECT_EQ(-1, file.Write(0, &c, 1));
  EXPECT_EQ(-1, file.Seek(File::FROM_BEGIN, 0));
  EXPECT_EQ(-1, file.GetLength());
  EXPECT_FALSE(file.Flush());
  File::Info info;
  EXPECT_FALSE(file.GetInfo(&info));
  EXPECT_EQ("FILE_OK", File::ErrorToString(File::FILE_OK));
}

}  // namespace
}  // namespace base
