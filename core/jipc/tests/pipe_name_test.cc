#include "core/jipc/ipc_pipe_name.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/scoped_temp_dir.h"
#include "base/stringprintf.h"
#include "core/jipc/ipc_channel.h"
#include "gtest/gtest.h"

namespace jipc {
namespace {

TEST(PipeNameTest, BuildPipeName) {
  struct Case {
    const char* id;
    const char* name;
    int secret;
  } cases[] = {
      {"127.0.0.1:6000:SockStream", "chrome.127.0.0.1:6000:SockStream", 0},
      {"abc\\123", "chrome.ab", 123},
      {"x.1.2\\-7", "chrome.x.1.", -7},
      {"\\5", "chrome.", 5},
      {"name\\notanumber", "chrome.nam", 0},
      {"", "chrome.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    int secret = 99;
    EXPECT_EQ(c.name, BuildPipeName(c.id, &secret));
    EXPECT_EQ(c.secret, secret);
    EXPECT_EQ(c.name, BuildPipeName(c.id, nullptr));
  }
}

TEST(PipeNameTest, ChannelIds) {
  const std::string random = MakeRandomChannelId();
  const std::string prefix = base::StringPrintf("%d.", getpid());
  EXPECT_EQ(0u, random.find(prefix));
  EXPECT_NE(random, MakeRandomChannelId());
  EXPECT_EQ(std::string::npos, random.find('\\'));

  const std::string verified = MakeVerifiedChannelId("pre");
  EXPECT_EQ(0u, verified.find("pre." + prefix));
  int secret = 0;
  BuildPipeName(verified, &secret);
  EXPECT_GT(secret, 0);
  EXPECT_EQ(0u, MakeVerifiedChannelId("").find(prefix));
}

TEST(PipeNameTest, UsableNames) {
  EXPECT_TRUE(IsUsablePipeName("chrome.a:b"));
  EXPECT_FALSE(IsUsablePipeName("chrome./../x"));
  EXPECT_FALSE(IsUsablePipeName(std::string("chrome.a\0b", 10)));
  EXPECT_FALSE(IsUsablePipeName(""));
}

TEST(PipeNameTest, DirectoryMustBePrivate) {
  base::ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  const std::string runtime = temp.GetPath().value();
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::string directory;
  ASSERT_TRUE(GetPipeDirectory(true, &directory));
  EXPECT_EQ(runtime + "/brivantel-ipc", directory);

  // A runtime directory others can enter is not used.
  ASSERT_EQ(0, chmod(runtime.c_str(), 0755));
  ASSERT_TRUE(GetPipeDirectory(true, &directory));
  EXPECT_EQ(base::StringPrintf("/tmp/brivantel-ipc-%u", geteuid()), directory);
  ASSERT_EQ(0, chmod(runtime.c_str(), 0700));

  // A pipe directory that became reachable by others is refused.
  ASSERT_EQ(0, chmod((runtime + "/brivantel-ipc").c_str(), 0711));
  EXPECT_FALSE(GetPipeDirectory(true, &directory));
  EXPECT_EQ(EACCES, errno);
  ASSERT_EQ(0, chmod((runtime + "/brivantel-ipc").c_str(), 0700));

  // A link in its place is refused too.
  ASSERT_EQ(0, rmdir((runtime + "/brivantel-ipc").c_str()));
  ASSERT_EQ(0, symlink(runtime.c_str(), (runtime + "/brivantel-ipc").c_str()));
  EXPECT_FALSE(GetPipeDirectory(true, &directory));
  unsetenv("XDG_RUNTIME_DIR");
}

TEST(PipeNameTest, PathTooLongForASocket) {
  base::ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  setenv("XDG_RUNTIME_DIR", temp.GetPath().value().c_str(), 1);
  std::string path;
  EXPECT_TRUE(GetPipePath("short", true, &path, nullptr));
  EXPECT_FALSE(GetPipePath(std::string(200, 'n'), true, &path, nullptr));
  EXPECT_EQ(ENAMETOOLONG, errno);
  unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace jipc
