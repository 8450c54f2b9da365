#include "base/sys_info.h"

#include <sys/statvfs.h>

#include <algorithm>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

int64_t StatvfsFree(const FilePath& path) {
  struct statvfs stats;
  if (statvfs(path.value().c_str(), &stats) != 0)
    return -1;
  return static_cast<int64_t>(stats.f_bavail) *
         static_cast<int64_t>(stats.f_frsize);
}

TEST(SysInfoTest, AsksTheFileSystemOfTheNearestExistingAncestor) {
  // /proc has no room at all while "/" has some: a path below /proc that
  // does not exist is measured on /proc, not on the root's file system.
  ASSERT_GT(StatvfsFree(FilePath("/")), 0);
  struct Case {
    const char* path;
    int64_t expected;
  } const kCases[] = {
      {"/proc", 0},
      {"/proc/brivantel-missing", 0},
      {"/proc/brivantel-missing/deeper/still", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.expected, SysInfo::AmountOfFreeDiskSpace(FilePath(c.path)));
  }
}

TEST(SysInfoTest, MissingFolderIsMeasuredWhereItWillLive) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const FilePath missing = dir.GetPath().Append("a").Append("b");
  ASSERT_FALSE(PathExists(missing));
  const int64_t before = StatvfsFree(dir.GetPath());
  const int64_t answer = SysInfo::AmountOfFreeDiskSpace(missing);
  const int64_t after = StatvfsFree(dir.GetPath());
  ASSERT_GT(before, 0);
  // Other processes write to the same file system meanwhile: the answer
  // lies between the two direct readings, within what they may write.
  constexpr int64_t kSlack = 256ll << 20;
  EXPECT_GE(answer, std::min(before, after) - kSlack);
  EXPECT_LE(answer, std::max(before, after) + kSlack);
  EXPECT_FALSE(PathExists(missing));
}

TEST(SysInfoTest, EmptyPathFails) {
  EXPECT_EQ(-1, SysInfo::AmountOfFreeDiskSpace(FilePath()));
}

}  // namespace
}  // namespace base
