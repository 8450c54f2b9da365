#include "core/jbase/process/mini_dump_handler.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "base/at_exit.h"

#include <gtest/gtest.h>

namespace base {
namespace {

namespace fs = std::filesystem;

class RecordingObserver : public MiniDumpHandler::Observer {
 public:
  void OnDumpWritten(const char* path) override { paths.insert(path); }
  std::set<std::string> paths;
};

class MiniDumpHandlerTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brv_minidump_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    folder_ = fs::path(pattern) / "dumps";
  }
  void TearDown() override { fs::remove_all(folder_.parent_path()); }

  std::string ReadOnlyDump() {
    std::set<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder_))
      files.insert(entry.path());
    EXPECT_EQ(1u, files.size());
    if (files.empty())
      return std::string();
    std::ifstream in(*files.begin());
    std::stringstream text;
    text << in.rdbuf();
    return files.begin()->filename().string() + "\n" + text.str();
  }

  AtExitManager at_exit_;
  fs::path folder_;
};

TEST_F(MiniDumpHandlerTest, RequestedDumpTellsTheObserver) {
  RecordingObserver observer;
  MiniDumpHandler* handler = MiniDumpHandler::GetInstance();
  ASSERT_TRUE(handler->Init(FilePath(folder_.string()), &observer));
  EXPECT_EQ(0, handler->WriteMinidump(nullptr));
  EXPECT_EQ(0, handler->WriteMinidump(nullptr));
  handler->Restore();
  EXPECT_EQ(2u, observer.paths.size());
  for (const std::string& path : observer.paths) {
    const std::string name = fs::path(path).filename().string();
    // "YYYY-MM-DD hhmmss <hex>.dmp"
    EXPECT_EQ(' ', name[10]) << name;
    EXPECT_EQ(' ', name[17]) << name;
    EXPECT_EQ(".dmp", name.substr(name.size() - 4)) << name;
    EXPECT_GE(name.size(), 26u) << name;
  }
  // No observer after Restore.
  EXPECT_EQ(0, handler->WriteMinidump(nullptr));
  EXPECT_EQ(2u, observer.paths.size());
}

TEST_F(MiniDumpHandlerTest, CrashWritesOneDumpThenThePreviousHandlerRuns) {
  void* page =
      mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(MAP_FAILED, page);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The handler that was there before: it ends the child with code 3.
    struct sigaction previous;
    std::memset(&previous, 0, sizeof(previous));
    previous.sa_handler = [](int) { _exit(3); };
    sigaction(SIGSEGV, &previous, nullptr);
    if (!MiniDumpHandler::GetInstance()->Init(FilePath(folder_.string()),
                                              nullptr)) {
      _exit(1);
    }
    *static_cast<volatile int*>(page) = 1;
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(3, WEXITSTATUS(status));
  const std::string dump = ReadOnlyDump();
  EXPECT_NE(std::string::npos, dump.find("kind: MiniDump\n"));
  EXPECT_NE(std::string::npos, dump.find("signal: 11 SIGSEGV\n"));
  munmap(page, 4096);
}

TEST_F(MiniDumpHandlerTest, UnusableFolderFailsInit) {
  std::ofstream(folder_.parent_path() / "file") << "x";
  EXPECT_FALSE(MiniDumpHandler::GetInstance()->Init(
      FilePath((folder_.parent_path() / "file" / "dumps").string()), nullptr));
}

}  // namespace
}  // namespace base
