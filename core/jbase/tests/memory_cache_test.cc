#include "core/jbase/memory_cache.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_path.h"
#include "base/logging.h"
#include "base/ref_counted_memory.h"
#include "base/scoped_temp_dir.h"
#include "core/jbase/wrapped_ref_counted_memory.h"

namespace base {
namespace {

namespace fs = std::filesystem;

scoped_refptr<WrappedMemory> Bytes(size_t size, unsigned char fill) {
  return WrapRefCountedMemory(
      MakeRefCounted<RefCountedBytes>(std::vector<unsigned char>(size, fill)));
}

std::string Text(const MemoryCache::Block& block) {
  if (!block.data)
    return "<null>";
  ReleasableMemory bytes = block.data->data();
  return std::string(reinterpret_cast<const char*>(bytes.data()),
                     block.data->size());
}

// The files in a folder (the spill file is the only one a cache makes).
std::vector<fs::path> FilesIn(const FilePath& dir) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.value()))
    files.push_back(entry.path());
  return files;
}

// Collects the error lines written while it exists.
class ErrorLog {
 public:
  ErrorLog() {
    lines_ = new std::vector<std::string>;
    logging::SetLogMessageHandler(&ErrorLog::Handle);
  }
  ~ErrorLog() {
    logging::SetLogMessageHandler(nullptr);
    delete lines_;
    lines_ = nullptr;
  }
  bool Contains(const std::string& text) const {
    for (const std::string& line : *lines_) {
      if (line.find(text) != std::string::npos)
        return true;
    }
    return false;
  }

 private:
  static bool Handle(logging::LogSeverity severity,
                     const char*,
                     int,
                     size_t,
                     const std::string& text) {
    if (lines_ && severity == logging::LOG_ERROR)
      lines_->push_back(text);
    return true;
  }
  static std::vector<std::string>* lines_;
};
std::vector<std::string>* ErrorLog::lines_ = nullptr;

class MemoryCacheTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }
  ScopedTempDir dir_;
};

TEST_F(MemoryCacheTest, EmptyCache) {
  MemoryCache cache;
  EXPECT_TRUE(cache.IsEmpty());
  EXPECT_EQ(0u, cache.Count());
  MemoryCache::Block front = cache.Front();
  EXPECT_FALSE(front.data);
  EXPECT_EQ(0, front.value64);
  EXPECT_EQ(0, front.value32_a);
  EXPECT_EQ(0, front.value32_b);
  cache.PopFront();  // nothing to remove
  EXPECT_TRUE(cache.IsEmpty());
}

TEST_F(MemoryCacheTest, SpillsPastLimitAndReadsBackInOrder) {
  MemoryCache cache(100, dir_.GetPath());
  EXPECT_TRUE(cache.Push(Bytes(60, 'a'), 1, 10, 100));
  EXPECT_TRUE(cache.Push(Bytes(60, 'b'), 2, 20, 200));
  // 120 bytes in memory now: the third goes to the file at offset 0.
  EXPECT_TRUE(FilesIn(dir_.GetPath()).empty());
  EXPECT_TRUE(cache.Push(Bytes(60, 'c'), 3, 30, 300));
  std::vector<fs::path> files = FilesIn(dir_.GetPath());
  ASSERT_EQ(1u, files.size());
  EXPECT_EQ(60u, fs::file_size(files[0]));

  cache.PopFront();
  cache.PopFront();
  // Memory is empty, but the file queue is not: the fourth block follows the
  // third in the file, at offset 60.
  EXPECT_TRUE(cache.Push(Bytes(10, 'd'), 4, 40, 400));
  EXPECT_EQ(70u, fs::file_size(files[0]));
  EXPECT_EQ(2u, cache.Count());

  MemoryCache::Block third = cache.Front();
  EXPECT_EQ(std::string(60, 'c'), Text(third));
  EXPECT_EQ(3, third.value64);
  EXPECT_EQ(30, third.value32_a);
  EXPECT_EQ(300, third.value32_b);
  // Front does not remove.
  EXPECT_EQ(std::string(60, 'c'), Text(cache.Front()));
  cache.PopFront();
  MemoryCache::Block fourth = cache.Front();
  EXPECT_EQ(std::string(10, 'd'), Text(fourth));
  EXPECT_EQ(4, fourth.value64);
  EXPECT_EQ(400, fourth.value32_b);

  // Popping the last spilled block deletes the file; the next push goes to
  // memory again.
  cache.PopFront();
  EXPECT_TRUE(cache.IsEmpty());
  EXPECT_FALSE(fs::exists(files[0]));
  EXPECT_TRUE(cache.Push(Bytes(5, 'e'), 5, 0, 0));
  EXPECT_TRUE(FilesIn(dir_.GetPath()).empty());
  EXPECT_EQ("eeeee", Text(cache.Front()));
}

TEST_F(MemoryCacheTest, MemoryBlocksAreShared) {
  MemoryCache cache(1000, dir_.GetPath());
  scoped_refptr<WrappedMemory> data = Bytes(4, 'x');
  EXPECT_TRUE(cache.Push(data, 7, 8, 9));
  EXPECT_EQ(data.get(), cache.Front().data.get());
}

TEST_F(MemoryCacheTest, ZeroSizeAndNullBlocks) {
  MemoryCache cache(0, dir_.GetPath());  // everything spills
  EXPECT_TRUE(cache.Push(Bytes(0, 0), 1, 0, 0));
  EXPECT_TRUE(cache.Push(nullptr, 2, 0, 0));
  EXPECT_TRUE(cache.Push(Bytes(3, 'z'), 3, 0, 0));
  std::vector<fs::path> files = FilesIn(dir_.GetPath());
  ASSERT_EQ(1u, files.size());
  EXPECT_EQ(3u, fs::file_size(files[0]));
  EXPECT_EQ(3u, cache.Count());

  MemoryCache::Block empty = cache.Front();
  ASSERT_TRUE(empty.data);
  EXPECT_EQ(0, empty.data->size());
  EXPECT_EQ(1, empty.value64);
  cache.PopFront();
  EXPECT_EQ(2, cache.Front().value64);
  cache.PopFront();
  EXPECT_EQ("zzz", Text(cache.Front()));
}

TEST_F(MemoryCacheTest, ResetDeletesSpillFile) {
  MemoryCache cache(1, dir_.GetPath());
  EXPECT_TRUE(cache.Push(Bytes(1, 'a'), 0, 0, 0));
  EXPECT_TRUE(cache.Push(Bytes(1, 'b'), 0, 0, 0));
  EXPECT_EQ(1u, FilesIn(dir_.GetPath()).size());
  cache.Reset();
  EXPECT_TRUE(cache.IsEmpty());
  EXPECT_TRUE(FilesIn(dir_.GetPath()).empty());
  // After a reset the cache starts over in memory.
  EXPECT_TRUE(cache.Push(Bytes(1, 'c'), 0, 0, 0));
  EXPECT_TRUE(FilesIn(dir_.GetPath()).empty());
}

TEST_F(MemoryCacheTest, DestructionDeletesSpillFile) {
  {
    MemoryCache cache(1, dir_.GetPath());
    EXPECT_TRUE(cache.Push(Bytes(1, 'a'), 0, 0, 0));
    EXPECT_TRUE(cache.Push(Bytes(1, 'b'), 0, 0, 0));
    EXPECT_EQ(1u, FilesIn(dir_.GetPath()).size());
  }
  EXPECT_TRUE(FilesIn(dir_.GetPath()).empty());
}

TEST_F(MemoryCacheTest, DefaultFolderIsSystemTemp) {
  MemoryCache cache(1);
  EXPECT_TRUE(cache.Push(Bytes(1, 'a'), 0, 0, 0));
  EXPECT_TRUE(cache.Push(Bytes(8, 'b'), 0, 0, 0));
  cache.PopFront();
  EXPECT_EQ(std::string(8, 'b'), Text(cache.Front()));
}

TEST_F(MemoryCacheTest, SpillFileThatCannotBeCreatedIsReported) {
  const FilePath missing = dir_.GetPath().AppendASCII("no-such-folder");
  ErrorLog log;
  MemoryCache cache(10, missing);
  EXPECT_TRUE(cache.Push(Bytes(10, 'a'), 1, 0, 0));
  EXPECT_FALSE(cache.Push(Bytes(10, 'b'), 2, 0, 0));
  EXPECT_TRUE(log.Contains("Create File Fail="));
  // The queued block stays; the refused one is not counted.
  EXPECT_EQ(1u, cache.Count());
  EXPECT_EQ(std::string(10, 'a'), Text(cache.Front()));

  // Once the folder exists the next spill succeeds.
  ASSERT_TRUE(fs::create_directory(missing.value()));
  EXPECT_TRUE(cache.Push(Bytes(10, 'c'), 3, 0, 0));
  cache.PopFront();
  EXPECT_EQ(std::string(10, 'c'), Text(cache.Front()));
}

// Pushes under a 100-byte file-size limit, which makes a write into the
// spill file fail (EFBIG) as a full disk would; returns a bit per broken
// expectation.
int PushUnderFileSizeLimit(const FilePath& dir) {
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit;
  limit.rlim_cur = 100;
  limit.rlim_max = 100;
  setrlimit(RLIMIT_FSIZE, &limit);
  ErrorLog log;
  MemoryCache cache(1, dir);
  int code = 0;
  if (!cache.Push(Bytes(1, 'm'), 0, 0, 0))
    code |= 1;
  if (!cache.Push(Bytes(80, 'f'), 1, 0, 0))  // fits under the limit
    code |= 2;
  if (cache.Push(Bytes(80, 'g'), 2, 0, 0))  // would pass 100 bytes
    code |= 4;
  if (!log.Contains("Write File Fail="))
    code |= 8;
  if (cache.Count() != 2)
    code |= 16;
  cache.PopFront();
  if (Text(cache.Front()) != std::string(80, 'f'))
    code |= 32;
  return code;
}

// Run in a child process so that the limit stays there.
TEST_F(MemoryCacheTest, SpillWriteFailureIsReported) {
  const FilePath dir = dir_.GetPath();
  EXPECT_EXIT(_exit(PushUnderFileSizeLimit(dir)), testing::ExitedWithCode(0),
              "");
}

TEST_F(MemoryCacheTest, SpillFileCutShortIsReportedOnRead) {
  ErrorLog log;
  MemoryCache cache(1, dir_.GetPath());
  EXPECT_TRUE(cache.Push(Bytes(1, 'm'), 0, 0, 0));
  EXPECT_TRUE(cache.Push(Bytes(50, 'f'), 1, 0, 0));
  EXPECT_TRUE(cache.Push(Bytes(50, 'g'), 2, 0, 0));
  std::vector<fs::path> files = FilesIn(dir_.GetPath());
  ASSERT_EQ(1u, files.size());
  fs::resize_file(files[0], 70);  // the second spilled block loses 30 bytes

  cache.PopFront();
  EXPECT_EQ(std::string(50, 'f'), Text(cache.Front()));
  cache.PopFront();
  MemoryCache::Block cut = cache.Front();
  EXPECT_FALSE(cut.data);
  EXPECT_EQ(0, cut.value64);
  EXPECT_TRUE(log.Contains("Read File Fail="));
  // The record stays at the front until the caller pops it.
  EXPECT_EQ(1u, cache.Count());
  cache.PopFront();
  EXPECT_TRUE(cache.IsEmpty());
}

}  // namespace
}  // namespace base
