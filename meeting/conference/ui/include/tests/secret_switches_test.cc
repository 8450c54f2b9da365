#include "meeting/conference/ui/include/secret_switches.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/file_enumerator.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"

extern char** environ;

namespace conf {
namespace {

struct HideCase {
  std::vector<std::string> argv;
  std::vector<std::string> expected;
};

TEST(SecretSwitchesTest, OverwritesTheValuesOfSecretSwitchesOnly) {
  const HideCase kCases[] = {
      {{"p", "-rp=abc", "-pp=x", "-rtoken=tok"},
       {"p", "-rp=***", "-pp=*", "-rtoken=***"}},
      {{"p", "--RP=abc", "-Rtoken=t", "-PP="},
       {"p", "--RP=***", "-Rtoken=*", "-PP="}},
      {{"p", "-rpx=abc", "-a=rp", "rp=abc", "-rp"},
       {"p", "-rpx=abc", "-a=rp", "rp=abc", "-rp"}},
      {{"p", "-j=x", "--", "-rp=abc"}, {"p", "-j=x", "--", "-rp=abc"}},
      {{"-rp=program-name", "-rp=a=b"}, {"-rp=program-name", "-rp=***"}},
  };
  for (const HideCase& c : kCases) {
    std::vector<std::vector<char>> storage;
    std::vector<char*> argv;
    for (const std::string& arg : c.argv) {
      storage.emplace_back(arg.begin(), arg.end());
      storage.back().push_back('\0');
    }
    for (auto& arg : storage)
      argv.push_back(arg.data());
    HideSecretSwitches(static_cast<int>(argv.size()), argv.data());
    std::vector<std::string> after(argv.begin(), argv.end());
    EXPECT_EQ(c.expected, after);
  }
}

// A child started with secrets on its command line.
class SwitchChild {
 public:
  explicit SwitchChild(const std::vector<std::string>& args) {
    int to_child[2];
    int from_child[2];
    EXPECT_EQ(0, pipe(to_child));
    EXPECT_EQ(0, pipe(from_child));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, to_child[1]);
    posix_spawn_file_actions_addclose(&actions, from_child[0]);
    std::vector<std::string> all = {BRV_SWITCH_CHILD};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    EXPECT_EQ(0, posix_spawn(&pid_, BRV_SWITCH_CHILD, &actions, nullptr,
                             argv.data(), environ));
    posix_spawn_file_actions_destroy(&actions);
    close(to_child[0]);
    close(from_child[1]);
    stdin_ = to_child[1];
    stdout_ = fdopen(from_child[0], "r");
  }
  ~SwitchChild() {
    if (stdin_ >= 0)
      close(stdin_);
    if (pid_ > 0)
      waitpid(pid_, nullptr, 0);
    if (stdout_)
      fclose(stdout_);
  }

  // The next line the child prints (blocks until it does).
  std::string ReadLine() {
    char buffer[256];
    if (!fgets(buffer, sizeof(buffer), stdout_))
      return std::string();
    return buffer;
  }

  std::string CommandLine() const {
    std::string text;
    base::ReadFileToString(
        base::FilePath("/proc/" + std::to_string(pid_) + "/cmdline"), &text);
    return text;
  }

  // Tells it to end.
  void CloseInput() {
    close(stdin_);
    stdin_ = -1;
  }

  // Waits for it to end; its exit code.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  FILE* stdout_ = nullptr;
};

TEST(SecretSwitchesTest, AChildShowsNoSecretInItsCommandLineNorItsLog) {
  base::ScopedTempDir logs;
  ASSERT_TRUE(logs.CreateUniqueTempDir());
  const std::string room_password = "room-pw-" + std::to_string(getpid());
  const std::string proxy_password = "proxy-pw-" + std::to_string(getpid());
  const std::string token = "token-" + std::to_string(getpid());
  SwitchChild child({"-log_root=" + logs.GetPath().value(), "-j=conf",
                     "-aoid=1", "-a=alice", "-rp=" + room_password, "-pt=1",
                     "-PP=" + proxy_password, "--rtoken=" + token});
  // The child read every secret before it reports.
  EXPECT_EQ("read 1 " + std::to_string(room_password.size()) + " " +
                std::to_string(proxy_password.size()) + " " +
                std::to_string(token.size()) + "\n",
            child.ReadLine());
  const std::string cmdline = child.CommandLine();
  ASSERT_NE(std::string::npos, cmdline.find("-a=alice")) << cmdline;
  for (const std::string& secret : {room_password, proxy_password, token})
    EXPECT_EQ(std::string::npos, cmdline.find(secret)) << cmdline;
  EXPECT_NE(std::string::npos,
            cmdline.find("-rp=" + std::string(room_password.size(), '*')));

  child.CloseInput();
  EXPECT_EQ("done\n", child.ReadLine());
  EXPECT_EQ(0, child.Wait());

  std::string written;
  base::FileEnumerator files(logs.GetPath(), true, base::FileEnumerator::FILES);
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    std::string text;
    ASSERT_TRUE(base::ReadFileToString(path, &text));
    written += text;
  }
  EXPECT_NE(std::string::npos,
            written.find("secret switches given: rp, rtoken, pp"))
      << written;
  for (const std::string& secret : {room_password, proxy_password, token})
    EXPECT_EQ(std::string::npos, written.find(secret)) << written;
}

}  // namespace
}  // namespace conf
