/*
 * Checks the file helpers against the real file system, with no mock in between. Each test in the
 * fixture gets its own fresh temporary directory, builds a small tree there with the helpers or
 * with raw POSIX calls, runs a helper and reads the outcome back through another one. A break in
 * basic reading or writing therefore shows up in many tests at once. Setup steps mostly use
 * ASSERT, because later lines mean nothing without them, while the checks themselves mostly use
 * EXPECT so that one failure does not hide the next.
 */
#include "base/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/file_enumerator.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// GoogleTest builds a new fixture object for each test, so names such as "a.txt" can be reused
// without one test seeing another's files.
class FileUtilTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs without a directory.
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }
  const FilePath& dir() const { return temp_dir_.GetPath(); }

  // Its destructor removes the whole tree, so tests need to clean up only what they create
  // elsewhere.
  ScopedTempDir temp_dir_;
};

TEST_F(FileUtilTest, WriteReadAndSize) {
  FilePath path = dir().Append("a.txt");
  EXPECT_FALSE(PathExists(path));
  // This overload returns the number of bytes written, not a bool; -1 stands for failure.
  EXPECT_EQ(5, WriteFile(path, "hello", 5));
  EXPECT_TRUE(PathExists(path));
  EXPECT_FALSE(DirectoryExists(path));
  int64_t size = 0;
  ASSERT_TRUE(GetFileSize(path, &size));
  EXPECT_EQ(5, size);
  std::string contents;
  ASSERT_TRUE(ReadFileToString(path, &contents));
  EXPECT_EQ("hello", contents);
  // With a null target the call still reports whether the file could be read.
  EXPECT_TRUE(ReadFileToString(path, nullptr));
  EXPECT_TRUE(AppendToFile(path, " world", 6));
  ASSERT_TRUE(ReadFileToString(path, &contents));
  EXPECT_EQ("hello world", contents);
  char buffer[4];
  // The buffer gets no terminator: 4 of the 11 bytes fill it completely, so the string below is
  // built with an explicit length.
  EXPECT_EQ(4, ReadFile(path, buffer, 4));
  EXPECT_EQ("hell", std::string(buffer, 4));
  // Writing replaces the old contents.
  EXPECT_TRUE(WriteFile(path, StringPiece("x")));
  ASSERT_TRUE(ReadFileToString(path, &contents));
  EXPECT_EQ("x", contents);
}

TEST_F(FileUtilTest, ReadFailures) {
  // Starts non-empty so that the check after the failed read proves the string was cleared, not
  // merely left alone.
  std::string contents = "old";
  EXPECT_FALSE(ReadFileToString(dir().Append("missing"), &contents));
  EXPECT_EQ("", contents);
  EXPECT_FALSE(ReadFileToString(dir(), &contents));  // A directory.
  EXPECT_EQ(-1, ReadFile(dir().Append("missing"), &contents[0], 1));
  // Appending does not create the file; it has to exist already.
  EXPECT_FALSE(AppendToFile(dir().Append("missing"), "x", 1));
  int64_t size;
  EXPECT_FALSE(GetFileSize(dir().Append("missing"), &size));
  // Missing parent directories are not created by a write either.
  EXPECT_EQ(-1, WriteFile(dir().Append("no/such/dir/f"), "x", 1));
}

// Stands by a FIFO while a read runs: should the read still wait after a
// few seconds, it gets one byte and an end, so that the test fails instead
// of hanging.
class FifoRescuer {
 public:
  // The path is captured by value, so the thread has its own copy and does not depend on the
  // caller's object.
  explicit FifoRescuer(const FilePath& fifo)
      : thread_([this, fifo] {
          std::unique_lock<std::mutex> lock(mutex_);
          // The predicate covers spurious wakeups and also a Finish() that ran before this wait
          // began; in that case the thread returns at once.
          if (done_cv_.wait_for(lock, std::chrono::seconds(5),
                                [this] { return done_; }))
            return;
          // For a FIFO, a non-blocking open for writing fails when nobody has it open for reading,
          // so this thread cannot get stuck itself. A valid descriptor means a reader is there.
          const int fd =
              open(fifo.value().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (fd >= 0) {
            rescued_ = write(fd, "x", 1) == 1;
            // Closing the only writer gives the waiting reader its end of file after the single
            // byte.
            close(fd);
          }
        }) {}
  // Covers a test that leaves its scope early: destroying a std::thread that is still joinable
  // would terminate the process.
  ~FifoRescuer() { Finish(); }
  // True when the read had to be rescued.
  bool Finish() {
    {
      // The flag is set under the mutex so that the change cannot fall between the thread's check
      // of the predicate and its going to sleep, which would lose the wakeup.
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    // Finish() runs twice when a test calls it and the destructor follows; the second call finds
    // nothing to join and returns the same result.
    if (thread_.joinable())
      thread_.join();
    // Read without the lock, which is fine after the join: the thread that writes it has ended.
    return rescued_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  bool rescued_ = false;
  // Must stay the last member. Members are initialised in declaration order, and the thread uses
  // the mutex, the condition variable and both flags as soon as it starts.
  std::thread thread_;
};

// Covers three paths that open but are not regular files: a FIFO without a writer could block for
// good, /dev/zero never ends, and a directory has no byte contents.
TEST_F(FileUtilTest, OnlyRegularFilesAreRead) {
  const FilePath fifo = dir().Append("fifo");
  ASSERT_EQ(0, mkfifo(fifo.value().c_str(), 0600));
  const FilePath zero = dir().Append("zero");
  ASSERT_EQ(0, symlink("/dev/zero", zero.value().c_str()));
  const FilePath folder = dir().Append("folder");
  ASSERT_TRUE(CreateDirectory(folder));
  const FilePath file = dir().Append("file");
  ASSERT_TRUE(WriteFile(file, StringPiece("text")));
  const FilePath link = dir().Append("link");
  ASSERT_EQ(0, symlink(file.value().c_str(), link.value().c_str()));

  for (const FilePath& path : {fifo, zero, folder}) {
    SCOPED_TRACE(path.value());
    std::string contents = "old";
    FifoRescuer rescuer(fifo);
    // The limit of 1 << 20 (1048576) bytes keeps a reader that does take in /dev/zero from filling
    // memory. Such a read would return false as well, for being over the limit, so it is the check
    // for empty contents that tells the two cases apart.
    EXPECT_FALSE(ReadFileToStringWithMaxSize(path, &contents, 1 << 20));
    EXPECT_FALSE(rescuer.Finish());
    EXPECT_EQ("", contents);
  }
  // A link to a regular file is read as the file.
  std::string contents;
  EXPECT_TRUE(ReadFileToString(link, &contents));
  EXPECT_EQ("text", contents);
}

TEST_F(FileUtilTest, ReadWithMaxSize) {
  FilePath path = dir().Append("big");
  ASSERT_TRUE(WriteFile(path, std::string(100, 'z')));
  std::string contents;
  // The limit is inclusive: 100 bytes pass with a limit of 100. With 99 the call fails but still
  // leaves the first 99 bytes in the string, so callers must look at the result and not at the
  // contents.
  EXPECT_TRUE(ReadFileToStringWithMaxSize(path, &contents, 100));
  EXPECT_EQ(100u, contents.size());
  EXPECT_FALSE(ReadFileToStringWithMaxSize(path, &contents, 99));
  EXPECT_EQ(99u, contents.size());
}

TEST_F(FileUtilTest, DirectoriesCreateAndDelete) {
  FilePath deep = dir().Append("a").Append("b").Append("c");
  // Creates the missing parents "a" and "a/b" too.
  EXPECT_TRUE(CreateDirectory(deep));
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_TRUE(CreateDirectory(deep));  // Already there.
  ASSERT_TRUE(WriteFile(deep.Append("f"), "1"));
  File::Error error = File::FILE_OK;
  EXPECT_FALSE(
      CreateDirectoryAndGetError(deep.Append("f").Append("g"), &error));
  EXPECT_EQ(File::FILE_ERROR_EXISTS, error);  // "f" is a file.

  FilePath a = dir().Append("a");
  EXPECT_FALSE(IsDirectoryEmpty(a));
  // Without the recursive flag a directory that has entries is refused and stays untouched.
  EXPECT_FALSE(DeleteFile(a, false));  // Not empty.
  EXPECT_TRUE(DirectoryExists(a));
  EXPECT_TRUE(DeleteFile(a, true));
  EXPECT_FALSE(PathExists(a));
  EXPECT_TRUE(DeleteFile(a, true));  // Missing counts as deleted.
  EXPECT_TRUE(IsDirectoryEmpty(dir()));
}

TEST_F(FileUtilTest, DeleteDoesNotFollowLinks) {
  // A second temporary directory, so that the link's target lies outside the tree being deleted.
  ScopedTempDir outside;
  ASSERT_TRUE(outside.CreateUniqueTempDir());
  FilePath keep = outside.GetPath().Append("keep");
  ASSERT_TRUE(WriteFile(keep, "precious"));
  FilePath tree = dir().Append("tree");
  ASSERT_TRUE(CreateDirectory(tree));
  ASSERT_EQ(0, symlink(outside.GetPath().value().c_str(),
                       tree.Append("link").value().c_str()));
  EXPECT_TRUE(IsLink(tree.Append("link")));
  // The recursive delete has to remove the link itself. Descending through it would destroy "keep"
  // in the other directory.
  EXPECT_TRUE(DeleteFile(tree, true));
  EXPECT_FALSE(PathExists(tree));
  EXPECT_TRUE(PathExists(keep));
}

TEST_F(FileUtilTest, CopyAndMove) {
  FilePath src = dir().Append("src");
  ASSERT_TRUE(WriteFile(src, "payload"));
  // Sets the mode explicitly, so that the value expected below does not depend on the umask.
  chmod(src.value().c_str(), 0640);
  FilePath copy = dir().Append("copy");
  // The target already holds 25 bytes against the 7 of "payload"; a copy that did not truncate
  // would leave the old tail behind.
  ASSERT_TRUE(WriteFile(copy, "older and longer contents"));
  EXPECT_TRUE(CopyFile(src, copy));
  std::string contents;
  ASSERT_TRUE(ReadFileToString(copy, &contents));
  EXPECT_EQ("payload", contents);
  struct stat st;
  ASSERT_EQ(0, stat(copy.value().c_str(), &st));
  // The mask drops the file type bits. The copy takes over the source's mode even though the
  // target existed before.
  EXPECT_EQ(0640u, st.st_mode & 0777);
  EXPECT_FALSE(CopyFile(dir().Append("missing"), copy));

  FilePath moved = dir().Append("moved");
  EXPECT_TRUE(Move(src, moved));
  EXPECT_FALSE(PathExists(src));
  ASSERT_TRUE(ReadFileToString(moved, &contents));
  EXPECT_EQ("payload", contents);
  // The first move took the source away, so a second one has nothing to move.
  EXPECT_FALSE(Move(src, moved));
}

TEST_F(FileUtilTest, CopyDirectoryRecursive) {
  FilePath from = dir().Append("from");
  ASSERT_TRUE(CreateDirectory(from.Append("sub")));
  ASSERT_TRUE(WriteFile(from.Append("top.txt"), "t"));
  ASSERT_TRUE(WriteFile(from.Append("sub").Append("inner.txt"), "i"));
  FilePath to = dir().Append("to");
  // "to" does not exist yet and is created; the contents of "from" land directly in it, not in
  // "to/from".
  EXPECT_TRUE(CopyDirectory(from, to, true));
  std::string contents;
  ASSERT_TRUE(
      ReadFileToString(to.Append("sub").Append("inner.txt"), &contents));
  EXPECT_EQ("i", contents);
  EXPECT_TRUE(PathExists(to.Append("top.txt")));
  // Into itself would never end.
  EXPECT_FALSE(CopyDirectory(from, from.Append("sub").Append("again"), true));
}

TEST_F(FileUtilTest, TemporaryFilesAndDirectories) {
  FilePath temp_file;
  ASSERT_TRUE(CreateTemporaryFileInDir(dir(), &temp_file));
  EXPECT_TRUE(PathExists(temp_file));
  EXPECT_EQ(dir(), temp_file.DirName());
  FilePath second;
  ASSERT_TRUE(CreateTemporaryFileInDir(dir(), &second));
  EXPECT_NE(temp_file, second);
  struct stat st;
  ASSERT_EQ(0, stat(temp_file.value().c_str(), &st));
  // Only the owner may read and write a temporary file.
  EXPECT_EQ(0600u, st.st_mode & 0777);

  FilePath global;
  ASSERT_TRUE(CreateTemporaryFile(&global));
  FilePath tmp;
  ASSERT_TRUE(GetTempDir(&tmp));
  EXPECT_TRUE(tmp.IsParent(global));
  // This file lies in the shared temporary directory, out of the fixture's reach, so it is deleted
  // by hand.
  EXPECT_TRUE(DeleteFile(global, false));

  FilePath new_dir;
  ASSERT_TRUE(CreateTemporaryDirInDir(dir(), "pre_", &new_dir));
  EXPECT_TRUE(DirectoryExists(new_dir));
  EXPECT_EQ(0u, new_dir.BaseName().value().find("pre_"));

  FilePath fpath;
  FILE* f = CreateAndOpenTemporaryFileInDir(dir(), &fpath);
  ASSERT_TRUE(f);
  fputs("abc", f);
  // Closing flushes the stdio buffer; until then the three bytes may not have reached the file,
  // and the size below could read 0.
  EXPECT_TRUE(CloseFile(f));
  int64_t size = 0;
  ASSERT_TRUE(GetFileSize(fpath, &size));
  EXPECT_EQ(3, size);
}

TEST_F(FileUtilTest, ScopedTempDirCleansUp) {
  FilePath path;
  {
    ScopedTempDir scoped;
    ASSERT_TRUE(scoped.CreateUniqueTempDirUnderPath(dir()));
    // Copied out because the check after the scope needs the path when its owner is gone.
    path = scoped.GetPath();
    EXPECT_TRUE(DirectoryExists(path));
    ASSERT_TRUE(CreateDirectory(path.Append("x")));
    ASSERT_TRUE(WriteFile(path.Append("x").Append("y"), "z"));
    EXPECT_FALSE(scoped.CreateUniqueTempDir());  // Already holds one.
  }
  EXPECT_FALSE(PathExists(path));

  ScopedTempDir taken;
  ASSERT_TRUE(taken.CreateUniqueTempDirUnderPath(dir()));
  // Take() hands the directory over: the object becomes invalid and no longer deletes it. The
  // fixture's directory is its parent, so it still goes away with the test.
  FilePath kept = taken.Take();
  EXPECT_FALSE(taken.IsValid());
  EXPECT_TRUE(DirectoryExists(kept));

  ScopedTempDir set_dir;
  // Set() creates the directory when it is missing and takes charge of it, as the Delete() below
  // shows.
  ASSERT_TRUE(set_dir.Set(dir().Append("made_by_set")));
  EXPECT_TRUE(DirectoryExists(set_dir.GetPath()));
  EXPECT_TRUE(set_dir.Delete());
  EXPECT_FALSE(PathExists(dir().Append("made_by_set")));
}

TEST_F(FileUtilTest, FileEnumerator) {
  ASSERT_TRUE(CreateDirectory(dir().Append("d1").Append("d2")));
  ASSERT_TRUE(WriteFile(dir().Append("a.txt"), "1"));
  ASSERT_TRUE(WriteFile(dir().Append("b.log"), "22"));
  ASSERT_TRUE(WriteFile(dir().Append("d1").Append("c.txt"), "333"));
  ASSERT_TRUE(WriteFile(dir().Append("d1").Append("d2").Append("e.txt"), "4"));
  // A link back up must not loop.
  ASSERT_EQ(0, symlink(dir().value().c_str(),
                       dir().Append("d1").Append("up").value().c_str()));

  // Collects into a set because directory entries come in no guaranteed order. Paths are made
  // relative by cutting dir() and one slash: with dir() as "/t/x" (4 characters), "/t/x/d1/c.txt"
  // is cut at 5 and gives "d1/c.txt".
  auto collect = [&](bool recursive, int types, const std::string& pattern) {
    std::set<std::string> names;
    FileEnumerator e(dir(), recursive, types, pattern);
    // An empty path marks the end of the enumeration.
    for (FilePath p = e.Next(); !p.empty(); p = e.Next()) {
      std::string rel = p.value().substr(dir().value().size() + 1);
      names.insert(rel);
    }
    return names;
  };

  EXPECT_EQ((std::set<std::string>{"a.txt", "b.log"}),
            collect(false, FileEnumerator::FILES, "*"));
  // An empty pattern matches everything, as "*" does.
  EXPECT_EQ((std::set<std::string>{"d1"}),
            collect(false, FileEnumerator::DIRECTORIES, ""));
  // The pattern filters what is reported, not where the walk goes: "d1" and "d2" do not match
  // "*.txt", yet their files are found.
  EXPECT_EQ((std::set<std::string>{"a.txt", "d1/c.txt", "d1/d2/e.txt"}),
            collect(true, FileEnumerator::FILES, "*.txt"));
  std::set<std::string> all =
      collect(true, FileEnumerator::FILES | FileEnumerator::DIRECTORIES, "*");
  EXPECT_TRUE(all.count("d1/d2"));
  EXPECT_TRUE(all.count("d1/up"));  // The link itself, visited once.
  EXPECT_FALSE(all.count("d1/up/a.txt"));

  FileEnumerator sizes(dir(), false, FileEnumerator::FILES, "b.log");
  // GetInfo() describes the entry that Next() returned last, so Next() has to come first.
  ASSERT_FALSE(sizes.Next().empty());
  EXPECT_EQ(2, sizes.GetInfo().GetSize());
  EXPECT_EQ("b.log", sizes.GetInfo().GetName().value());
  EXPECT_FALSE(sizes.GetInfo().IsDirectory());
  EXPECT_TRUE(sizes.Next().empty());

  FileEnumerator missing(dir().Append("nope"), true, FileEnumerator::FILES);
  EXPECT_TRUE(missing.Next().empty());
  // 1 + 2 + 3 + 1 bytes; the link back up adds nothing twice.
  EXPECT_EQ(7, ComputeDirectorySize(dir()));
}

// The current directory belongs to the whole process, so it is saved first and put back at the
// end, before the fixture deletes the directory the process would otherwise stand in.
TEST_F(FileUtilTest, CurrentDirectoryAndAbsolutePaths) {
  FilePath cwd;
  ASSERT_TRUE(GetCurrentDirectory(&cwd));
  ASSERT_TRUE(SetCurrentDirectory(dir()));
  FilePath here;
  ASSERT_TRUE(GetCurrentDirectory(&here));
  // Compared in absolute form because the temporary directory may be reached through a symbolic
  // link, while the system reports the resolved path.
  EXPECT_EQ(MakeAbsoluteFilePath(dir()), here);
  ASSERT_TRUE(WriteFile(FilePath("rel"), "r"));
  EXPECT_EQ(MakeAbsoluteFilePath(dir()).Append("rel"),
            MakeAbsoluteFilePath(FilePath("./rel")));
  // A path that does not exist cannot be resolved and yields an empty one.
  EXPECT_TRUE(MakeAbsoluteFilePath(FilePath("missing")).empty());
  ASSERT_TRUE(SetCurrentDirectory(cwd));
  EXPECT_FALSE(GetHomeDir().empty());
}

}  // namespace
}  // namespace base
