#include "core/jbase/process/process_helper.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace base {
namespace {

namespace fs = std::filesystem;

TEST(ProcessHelperTest, ElevationMeansRootAndNeverRestarts) {
  EXPECT_EQ(geteuid() == 0 ? TOKEN_ELEVATION_FULL : TOKEN_ELEVATION_DEFAULT,
            GetTokenElevationType());
  EXPECT_TRUE(RunElevatedIfNeeded("/bin/true", "-a -b"));
}

TEST(ProcessHelperTest, LaunchAsDesktopUserAnswersFailure) {
  EXPECT_FALSE(LaunchProcessAsDesktopUser("/bin/true", ""));
}

// Copies of /bin/sleep under a unique name, started as child processes.
class SleeperTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brv_proc_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    folder_ = pattern;
    name_ = "brv_sleeper_" + std::to_string(getpid());
    executable_ = folder_ / name_;
    fs::copy_file("/bin/sleep", executable_);
  }

  void TearDown() override {
    for (pid_t child : children_) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
    fs::remove_all(folder_);
  }

  pid_t Start() {
    const pid_t child = fork();
    if (child == 0) {
      execl(executable_.c_str(), name_.c_str(), "60", nullptr);
      _exit(127);
    }
    children_.push_back(child);
    // Wait until the child runs the copy, not the test program any more.
    for (int i = 0; i < 5000; ++i) {
      if (GetProcessExecutablePath(child) == executable_.string())
        break;
      usleep(1000);
    }
    return child;
  }

  // Waits for the child and tells whether SIGKILL ended it.
  bool EndedByKill(pid_t child) {
    int status = 0;
    const bool reaped = waitpid(child, &status, 0) == child;
    children_.erase(std::remove(children_.begin(), children_.end(), child),
                    children_.end());
    return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  fs::path folder_;
  std::string name_;
  fs::path executable_;
  std::vector<pid_t> children_;
};

TEST_F(SleeperTest, FindAndKillByExecutablePath) {
  const pid_t first = Start();
  const pid_t second = Start();
  FindKillProcess finder(executable_.string());
  std::vector<ProcessId> found;
  finder.Find(&found);
  std::sort(found.begin(), found.end());
  EXPECT_EQ((std::vector<ProcessId>{std::min(first, second),
                                    std::max(first, second)}),
            found);
  EXPECT_EQ(std::min(first, second), FindProcessIdByName(name_));

  EXPECT_TRUE(finder.Kill());
  EXPECT_TRUE(EndedByKill(first));
  EXPECT_TRUE(EndedByKill(second));
  found.clear();
  finder.Find(&found);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(0, FindProcessIdByName(name_));
}

TEST_F(SleeperTest, AnotherPathWithTheSameNameIsSpared) {
  const pid_t child = Start();
  FindKillProcess other((folder_ / "elsewhere" / name_).string());
  std::vector<ProcessId> found;
  other.Find(&found);
  EXPECT_TRUE(found.empty());
  EXPECT_TRUE(other.Kill());
  EXPECT_EQ(0, waitpid(child, nullptr, WNOHANG));
  EXPECT_TRUE(FindKillProcessFilter(executable_.string()).Includes(child));
  EXPECT_FALSE(FindKillProcessFilter(executable_.string()).Includes(getpid()));
}

TEST_F(SleeperTest, KillByIdWaitsForTheEnd) {
  const pid_t child = Start();
  EXPECT_TRUE(KillProcessById(child, 3, true));
  // Ended (a zombie until reaped) by the time the call returns.
  int status = 0;
  EXPECT_EQ(child, waitpid(child, &status, WNOHANG));
  children_.clear();
  EXPECT_TRUE(WIFSIGNALED(status));
}

TEST(ProcessHelperTest, MissingProcessesAreFailures) {
  const pid_t gone = fork();
  if (gone == 0)
    _exit(0);
  waitpid(gone, nullptr, 0);
  EXPECT_FALSE(KillProcessById(gone, 0, false));
  EXPECT_FALSE(KillProcess(0, 0, false));
  EXPECT_EQ(0, FindProcessIdByName(""));
  EXPECT_EQ(0, FindProcessIdByName("brv_no_such_program_here"));
  EXPECT_TRUE(GetProcessExecutablePath(gone).empty());
}

}  // namespace
}  // namespace base
