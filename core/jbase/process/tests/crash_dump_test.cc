#include "core/jbase/process/crash_dump.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace base {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path ProgramFolder() {
  char folder[PATH_MAX];
  EXPECT_TRUE(internal::GetProgramFolder(folder, sizeof(folder)));
  return fs::path(folder);
}

std::set<fs::path> FilesIn(const fs::path& folder) {
  std::set<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    files.insert(entry.path());
  return files;
}

// The dump files that appeared in `folder` since `before` was taken; the
// caller deletes them.
std::set<fs::path> NewFiles(const fs::path& folder,
                            const std::set<fs::path>& before) {
  std::set<fs::path> added;
  for (const fs::path& file : FilesIn(folder)) {
    if (!before.count(file))
      added.insert(file);
  }
  return added;
}

// "YYYY.MM.DD hh.mm.ss xxxx.dmp" with a suffix of at most 7fff.
bool IsDumpName(const std::string& name) {
  const std::string shape = "####.##.## ##.##.## xxxx.dmp";
  if (name.size() != shape.size() || name[20] > '7')
    return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool ok = shape[i] == '#'   ? std::isdigit(c) != 0
                    : shape[i] == 'x' ? std::isxdigit(c) && !std::isupper(c)
                                      : name[i] == shape[i];
    if (!ok)
      return false;
  }
  return true;
}

std::string LocalDate(time_t when) {
  tm local;
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof(text), "%Y.%m.%d %H.%M.%S", &local);
  return text;
}

TEST(CrashDumpTest, KindFolderNames) {
  const struct {
    int kind;
    const char* name;
  } cases[] = {{0, "General"},
               {1, "Crash"},
               {2, "HighCpu"},
               {3, "Hang"},
               {4, "Exception"}};
  for (const auto& c : cases)
    EXPECT_STREQ(c.name, DumpKindFolderName(c.kind));
  EXPECT_EQ(nullptr, DumpKindFolderName(5));
  EXPECT_EQ(nullptr, DumpKindFolderName(-1));
}

struct CrashCase {
  const char* name;
  int signal;
  void (*crash)();
};

// A page that may not be touched: writing to it is a real fault (no
// undefined behaviour for the sanitizers to stop first).
volatile int* g_forbidden = nullptr;

void WriteToForbiddenPage() {
  *g_forbidden = 42;
}

void Abort() {
  std::abort();
}

TEST(CrashDumpTest, CrashHandlerWritesADumpAndTheProcessStillDies) {
  void* page =
      mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(MAP_FAILED, page);
  g_forbidden = static_cast<volatile int*>(page);
  const CrashCase cases[] = {{"forbidden page", SIGSEGV, WriteToForbiddenPage},
                             {"abort", SIGABRT, Abort}};
  const fs::path folder = ProgramFolder() / "log" / "dmp" / "Crash";
  for (const CrashCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::set<fs::path> before = FilesIn(folder);
    const time_t start = time(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SetMiniDumpType(0x1A25);
      InstallCrashHandler();
      c.crash();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    const time_t end = time(nullptr);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(c.signal, WTERMSIG(status));

    const std::set<fs::path> dumps = NewFiles(folder, before);
    ASSERT_EQ(1u, dumps.size());
    const fs::path dump = *dumps.begin();
    const std::string name = dump.filename().string();
    EXPECT_TRUE(IsDumpName(name)) << name;
    const std::string stamp = name.substr(0, 19);
    EXPECT_TRUE(stamp >= LocalDate(start) && stamp <= LocalDate(end)) << name;
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write,
              fs::status(dump).permissions());

    const std::string text = ReadFile(dump);
    EXPECT_NE(std::string::npos, text.find("kind: Crash\n"));
    EXPECT_NE(std::string::npos, text.find("dump type: 0x1a25\n"));
    EXPECT_NE(std::string::npos,
              text.find("signal: " + std::to_string(c.signal)));
    EXPECT_NE(std::string::npos, text.find("pid: " + std::to_string(child)));
    EXPECT_NE(std::string::npos, text.find("backtrace:\n  #0 0x"));
#if defined(__x86_64__)
    EXPECT_NE(std::string::npos, text.find("  rip 0x"));
#endif
    if (c.signal == SIGSEGV) {
      char address[64];
      std::snprintf(
          address, sizeof(address), "address: 0x%016lx\n",
          static_cast<unsigned long>(reinterpret_cast<uintptr_t>(page)));
      EXPECT_NE(std::string::npos, text.find(address)) << text;
    }
    fs::remove(dump);
  }
  munmap(page, 4096);
}

TEST(CrashDumpTest, HangDumpFromAHealthyThreadCarriesItsContext) {
  const fs::path folder = ProgramFolder() / "log" / "dmp" / "Hang";
  const std::set<fs::path> before = FilesIn(folder);
  WriteHangDump();
  const std::set<fs::path> dumps = NewFiles(folder, before);
  ASSERT_EQ(1u, dumps.size());
  const std::string text = ReadFile(*dumps.begin());
  EXPECT_NE(std::string::npos, text.find("kind: Hang\n"));
  EXPECT_NE(std::string::npos, text.find("signal: 0 none\n"));
  EXPECT_NE(std::string::npos,
            text.find("thread: " + std::to_string(gettid()) + "\n"));
#if defined(__x86_64__)
  EXPECT_NE(std::string::npos, text.find("  rsp 0x"));
#endif
  fs::remove(*dumps.begin());
}

class DumpFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brv_dump_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(DumpFolderTest, DumpsInTheSameSecondNeverReplaceEachOther) {
  constexpr int kDumps = 300;
  std::set<std::string> paths;
  for (int i = 0; i < kDumps; ++i) {
    char path[PATH_MAX];
    ASSERT_TRUE(internal::WriteDumpUnder(
        root_.c_str(), nullptr, DUMP_KIND_GENERAL, false, path, sizeof(path)));
    paths.insert(path);
  }
  EXPECT_EQ(static_cast<size_t>(kDumps), paths.size());
  const std::set<fs::path> files = FilesIn(root_ / "log" / "dmp" / "General");
  EXPECT_EQ(static_cast<size_t>(kDumps), files.size());
  for (const fs::path& file : files)
    EXPECT_TRUE(IsDumpName(file.filename().string())) << file;
}

TEST_F(DumpFolderTest, FailuresEndTheDumpQuietly) {
  // A file where the "log" folder should be.
  std::ofstream(root_ / "log") << "not a folder";
  EXPECT_FALSE(internal::WriteDumpUnder(root_.c_str(), nullptr, DUMP_KIND_CRASH,
                                        false, nullptr, 0));
  EXPECT_FALSE(
      internal::WriteDumpUnder(root_.c_str(), nullptr, 9, false, nullptr, 0));
  EXPECT_FALSE(internal::WriteDumpUnder("", nullptr, DUMP_KIND_CRASH, false,
                                        nullptr, 0));
  EXPECT_TRUE(fs::is_regular_file(root_ / "log"));
}

TEST_F(DumpFolderTest, SignalContextDumpUsesTheCachedLocalTime) {
  InstallCrashHandler();
  UninstallCrashHandler();
  const time_t start = time(nullptr);
  char path[PATH_MAX];
  ASSERT_TRUE(internal::WriteDumpUnder(
      root_.c_str(), nullptr, DUMP_KIND_EXCEPTION, true, path, sizeof(path)));
  const time_t end = time(nullptr);
  const std::string stamp = fs::path(path).filename().string().substr(0, 19);
  EXPECT_TRUE(stamp >= LocalDate(start) && stamp <= LocalDate(end)) << path;
}

}  // namespace
}  // namespace base
