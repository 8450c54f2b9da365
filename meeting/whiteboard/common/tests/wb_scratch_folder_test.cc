// The private scratch folders: each folder is its maker's alone, deleting
// one leaves the others, and a new folder first removes those whose maker
// no longer runs, found by their free lock.
#include "meeting/whiteboard/common/wb_scratch_folder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

// Gives each test a root directory of its own, so the sweeps under test meet only folders the test
// put there. Live makers are WBScratchFolder objects in the test process; a dead one is a forked
// child that creates a folder, sends its path back through a pipe and exits. Sweeps run either
// inside Create or through RemoveAbandoned, which returns how many folders it removed.
class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    root_ = dir_.GetPath().value();
  }

  // A folder made by a child process that then ends without deleting it,
  // as a crashed program does.
  std::string AbandonedFolder() {
    int pipe_fds[2];
    EXPECT_EQ(0, pipe(pipe_fds));
    const pid_t child = fork();
    if (child == 0) {
      close(pipe_fds[0]);
      // Never deleted, and _exit below runs no destructors, so the folder stays on disk while its
      // lock ends with the process.
      auto* folder = new WBScratchFolder(root_);
      const std::string path = folder->Create() ? folder->parent() : "";
      [[maybe_unused]] const ssize_t written =
          write(pipe_fds[1], path.data(), path.size());
      _exit(path.empty() ? 1 : 0);
    }
    // Must come before the read loop: while the parent holds a write end open, read never reports
    // end of file and the loop would hang.
    close(pipe_fds[1]);
    std::string path;
    char buffer[512];
    ssize_t got;
    while ((got = read(pipe_fds[0], buffer, sizeof(buffer))) > 0)
      path.append(buffer, static_cast<size_t>(got));
    close(pipe_fds[0]);
    int status = 0;
    // Waits until the child is really gone; the pipe can close before the process has finished
    // exiting.
    EXPECT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return path;
  }

  base::ScopedTempDir dir_;
  std::string root_;
};

TEST_F(ScratchFolderTest, TwoFoldersAreDistinctPrivateAndDeletedApart) {
  WBScratchFolder first(root_);
  WBScratchFolder second(root_);
  ASSERT_TRUE(first.Create());
  ASSERT_TRUE(second.Create());
  EXPECT_NE(first.parent(), second.parent());
  for (const WBScratchFolder* folder : {&first, &second}) {
    struct stat info;
    ASSERT_EQ(0, stat(folder->parent().c_str(), &info));
    // The mask drops the file type bits and keeps the permissions: owner only.
    EXPECT_EQ(0700u, info.st_mode & 0777);
    EXPECT_EQ(WBScratchFolder::DesignedName(),
              fs::path(folder->path()).filename().string());
    EXPECT_TRUE(
        fs::exists(folder->parent() + "/" + WBScratchFolder::kLockName));
  }
  // A third folder's start finds both makers alive.
  WBScratchFolder third(root_);
  // All three makers live in one process, so a lock must count as taken even when that same
  // process tests it.
  ASSERT_TRUE(third.Create());
  EXPECT_TRUE(fs::is_directory(first.path()));
  EXPECT_TRUE(fs::is_directory(second.path()));

  // Copied first, so the check does not depend on what parent() returns after Delete.
  const std::string gone = first.parent();
  first.Delete();
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_TRUE(fs::is_directory(second.path()));
  EXPECT_TRUE(fs::is_directory(third.path()));
  EXPECT_EQ(0, WBScratchFolder::RemoveAbandoned(root_));
  EXPECT_TRUE(fs::is_directory(second.path()));
}

TEST_F(ScratchFolderTest, AFolderWhoseMakerEndedIsRemovedAtTheNextStart) {
  const std::string abandoned = AbandonedFolder();
  ASSERT_FALSE(abandoned.empty());
  ASSERT_TRUE(fs::is_directory(abandoned));
  // Makes the folder non-empty, so removal has to take its contents too.
  std::ofstream(abandoned + "/leftover") << "data";

  WBScratchFolder folder(root_);
  ASSERT_TRUE(folder.Create());
  // Nothing but Create ran in between, so the sweep is part of it.
  EXPECT_FALSE(fs::exists(abandoned));
  EXPECT_TRUE(fs::is_directory(folder.path()));
}

// None of these folders has a lock file, so age decides: the fresh one stays and the one 48 hours
// old goes.
TEST_F(ScratchFolderTest, OnlyAbandonedFoldersOfThePatternAreRemoved) {
  const std::string victim = root_ + "/victim";
  fs::create_directories(victim);
  std::ofstream(victim + "/keep") << "data";
  struct Case {
    const char* name;
    bool link;
    bool old;
    bool removed;
  } const kCases[] = {
      {"brivantel-wb-young", false, false, false},
      {"brivantel-wb-old", false, true, true},
      {"brivantel-wb-link", true, true, false},
      {"other-old", false, true, false},
  };
  for (const Case& c : kCases) {
    const std::string path = root_ + "/" + c.name;
    if (c.link) {
      fs::create_directory_symlink(victim, path);
      // Writing the file or setting the time would act on victim through the link.
      continue;
    }
    fs::create_directory(path);
    std::ofstream(path + "/file") << "x";
    if (c.old) {
      // Done after the file is written, because adding an entry renews the folder's modification
      // time.
      fs::last_write_time(
          path, fs::file_time_type::clock::now() - std::chrono::hours(48));
    }
  }
  EXPECT_EQ(1, WBScratchFolder::RemoveAbandoned(root_));
  for (const Case& c : kCases) {
    // symlink_status looks at the link itself rather than its target.
    EXPECT_EQ(!c.removed, fs::exists(fs::symlink_status(root_ + "/" + c.name)))
        << c.name;
  }
  // Shows that the sweep did not delete through the link.
  EXPECT_TRUE(fs::exists(victim + "/keep"));
}

}  // namespace
}  // namespace wb
