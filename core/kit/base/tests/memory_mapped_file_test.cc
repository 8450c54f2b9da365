/*
 * Tests mapping files into memory, with real files in a temporary directory that the fixture makes
 * anew for each test. SetUp writes one file longer than three pages and keeps its bytes in a
 * string, against which mapped bytes are compared. Other cases cover refused input, writing
 * through the mapping, growing a file, and paths that are not regular files.
 */
#include "base/memory_mapped_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "base/tests/support/fifo_guard.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class MemoryMappedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    path_ = temp_dir_.GetPath().Append("mapped");
    // Three pages and a bit, with a recognisable byte at every offset.
    page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // The byte values repeat every 256 offsets, so a mapping shifted by fewer bytes than that
    // reads differently.
    for (size_t i = 0; i < 3 * page_ + 100; ++i)
      contents_.push_back(static_cast<char>(i * 7 + 3));
    ASSERT_TRUE(WriteFile(path_, contents_));
  }

  ScopedTempDir temp_dir_;
  FilePath path_;
  size_t page_ = 0;
  std::string contents_;
};

TEST_F(MemoryMappedFileTest, MapsWholeFile) {
  MemoryMappedFile map;
  ASSERT_TRUE(map.Initialize(path_));
  ASSERT_TRUE(map.IsValid());
  EXPECT_EQ(contents_.size(), map.length());
  // The contents include zero bytes, so the string is built with an explicit length.
  EXPECT_EQ(contents_, std::string(reinterpret_cast<const char*>(map.data()),
                                   map.length()));
  EXPECT_FALSE(map.Initialize(path_));  // Only once.
}

TEST_F(MemoryMappedFileTest, MapsUnalignedRegion) {
  MemoryMappedFile map;
  // mmap takes page-aligned offsets only, so the mapping has to begin at the page boundary and
  // data() must point 5 bytes past it. With 4096-byte pages the region is bytes 4101 to 4400.
  MemoryMappedFile::Region region = {static_cast<int64_t>(page_ + 5), 300};
  ASSERT_TRUE(
      map.Initialize(File(path_, File::FLAG_OPEN | File::FLAG_READ), region));
  EXPECT_EQ(300u, map.length());
  EXPECT_EQ(contents_.substr(page_ + 5, 300),
            std::string(reinterpret_cast<const char*>(map.data()), 300));
}

TEST_F(MemoryMappedFileTest, RejectsBadInput) {
  MemoryMappedFile missing;
  EXPECT_FALSE(missing.Initialize(temp_dir_.GetPath().Append("nope")));
  EXPECT_FALSE(missing.IsValid());

  FilePath empty = temp_dir_.GetPath().Append("empty");
  ASSERT_TRUE(WriteFile(empty, ""));
  MemoryMappedFile empty_map;
  // The file opens, but mmap refuses a length of 0.
  EXPECT_FALSE(empty_map.Initialize(empty));

  MemoryMappedFile beyond;
  // The region begins at the file's size, the first offset that holds no byte.
  MemoryMappedFile::Region region = {static_cast<int64_t>(contents_.size()),
                                     10};
  EXPECT_FALSE(beyond.Initialize(File(path_, File::FLAG_OPEN | File::FLAG_READ),
                                 region));
  MemoryMappedFile negative;
  EXPECT_FALSE(negative.Initialize(
      File(path_, File::FLAG_OPEN | File::FLAG_READ), {-1, 10}));
}

TEST_F(MemoryMappedFileTest, ReadWriteChangesTheFile) {
  {
    MemoryMappedFile map;
    ASSERT_TRUE(map.Initialize(path_, MemoryMappedFile::READ_WRITE));
    map.data()[0] = 'Z';
  }
  std::string contents;
  ASSERT_TRUE(ReadFileToString(path_, &contents));
  EXPECT_EQ('Z', contents[0]);
}

TEST_F(MemoryMappedFileTest, ReadWriteExtendGrowsTheFile) {
  FilePath grow = temp_dir_.GetPath().Append("grow");
  ASSERT_TRUE(WriteFile(grow, "ab"));
  {
    MemoryMappedFile map;
    ASSERT_TRUE(map.Initialize(
        File(grow, File::FLAG_OPEN | File::FLAG_READ | File::FLAG_WRITE),
        {0, 8192}, MemoryMappedFile::READ_WRITE_EXTEND));
    // Touching a page wholly past the end of a file raises SIGBUS, so this write relies on the
    // 2-byte file having grown to 8192 bytes first.
    map.data()[8191] = 'e';
  }
  int64_t size = 0;
  ASSERT_TRUE(GetFileSize(grow, &size));
  EXPECT_EQ(8192, size);
}

// Only a regular file maps; the open never waits on a FIFO for a writer
// (the file cameras map their file on the UI thread).
TEST_F(MemoryMappedFileTest, OnlyARegularFileMapsAndAFifoIsNotWaitedOn) {
  const FilePath fifo = temp_dir_.GetPath().Append("fifo.mjpeg");
  // Nobody opens the FIFO for writing, so a plain blocking open for reading would hang.
  ASSERT_EQ(0, mkfifo(fifo.value().c_str(), 0600));
  const FilePath folder = temp_dir_.GetPath().Append("folder.png");
  ASSERT_TRUE(CreateDirectory(folder));
  for (const FilePath& path : {fifo, folder, FilePath("/dev/zero")}) {
    for (auto access :
         {MemoryMappedFile::READ_ONLY, MemoryMappedFile::READ_WRITE}) {
      SCOPED_TRACE(path.value() + " " + std::to_string(access));
      MemoryMappedFile map;
      // Starts as true so that the false below must come from Initialize.
      bool mapped = true;
      EXPECT_TRUE(test::ReturnsWithoutWaitingOn(
          path, [&] { mapped = map.Initialize(path, access); }));
      EXPECT_FALSE(mapped);
      EXPECT_FALSE(map.IsValid());
    }
  }
}

}  // namespace
}  // namespace base
