/*
 * Checks the process-wide lookup from integer keys to file paths: built-in keys, overrides and
 * their removal, a folder taken from the environment, and use from several threads. Overrides are
 * shared by the whole process, so the tests that set one remove it again at the end to keep it
 * from reaching later tests.
 */
#include "base/path_service.h"

#include <stdlib.h>

#include <thread>
#include <vector>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(PathServiceTest, StandardKeys) {
  FilePath exe;
  ASSERT_TRUE(PathService::Get(FILE_EXE, &exe));
  EXPECT_TRUE(exe.IsAbsolute());
  EXPECT_TRUE(PathExists(exe));
  // Ties the test to its binary's file name: renaming the test target breaks this line.
  EXPECT_EQ("kit_base_tests", exe.BaseName().value());

  FilePath dir_exe, dir_module;
  ASSERT_TRUE(PathService::Get(DIR_EXE, &dir_exe));
  ASSERT_TRUE(PathService::Get(DIR_MODULE, &dir_module));
  EXPECT_EQ(exe.DirName(), dir_exe);
  EXPECT_EQ(dir_exe, dir_module);
  // Callers pass the kit's number for the module folder.
  EXPECT_EQ(3, DIR_MODULE);

  FilePath cwd, current;
  ASSERT_TRUE(GetCurrentDirectory(&cwd));
  ASSERT_TRUE(PathService::Get(DIR_CURRENT, &current));
  EXPECT_EQ(cwd, current);

  FilePath temp, home;
  ASSERT_TRUE(PathService::Get(DIR_TEMP, &temp));
  EXPECT_TRUE(DirectoryExists(temp));
  ASSERT_TRUE(PathService::Get(DIR_HOME, &home));
  EXPECT_FALSE(home.empty());

  FilePath unused;
  // The two range markers are not keys themselves, and an unknown number makes Get() return false.
  EXPECT_FALSE(PathService::Get(PATH_START, &unused));
  EXPECT_FALSE(PathService::Get(PATH_END, &unused));
  EXPECT_FALSE(PathService::Get(12345, &unused));
}

TEST(PathServiceTest, OverrideAndRemove) {
  ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  FilePath target = temp_dir.GetPath().Append("made");
  ASSERT_TRUE(PathService::Override(DIR_HOME, target));
  EXPECT_TRUE(DirectoryExists(target));  // Created for a directory key.
  FilePath home;
  ASSERT_TRUE(PathService::Get(DIR_HOME, &home));
  // Compared in absolute form, which is what the override yields. The folder already exists at
  // this point because Override() created it.
  EXPECT_EQ(MakeAbsoluteFilePath(target), home);
  EXPECT_TRUE(PathService::RemoveOverride(DIR_HOME));
  // The first call dropped the override, so a second one finds nothing and returns false.
  EXPECT_FALSE(PathService::RemoveOverride(DIR_HOME));
  ASSERT_TRUE(PathService::Get(DIR_HOME, &home));
  // With the override gone, Get() falls back to the normal home folder instead of a remembered
  // value.
  EXPECT_NE(MakeAbsoluteFilePath(target), home);

  // A file key is not turned into a directory.
  FilePath fake_exe = temp_dir.GetPath().Append("fake_exe");
  ASSERT_TRUE(PathService::Override(FILE_EXE, fake_exe));
  EXPECT_FALSE(PathExists(fake_exe));
  FilePath exe;
  ASSERT_TRUE(PathService::Get(FILE_EXE, &exe));
  EXPECT_EQ(fake_exe, exe);
  EXPECT_TRUE(PathService::RemoveOverride(FILE_EXE));
  EXPECT_FALSE(PathService::Override(PATH_END, target));
}

TEST(PathServiceTest, TestDataFromEnvironment) {
  // The build gives every test its data folder in BRV_TEST_DATA.
  const char* data = getenv("BRV_TEST_DATA");
  // getenv() returns null for an unset variable, so the pointer is tested before its first
  // character.
  ASSERT_TRUE(data && *data);
  FilePath path;
  ASSERT_TRUE(PathService::Get(DIR_TEST_DATA, &path));
  EXPECT_EQ(data, path.value());
}

// Thread 0 sets the same override 200 times while the other three do 200 lookups each. A reader
// may see the default or the overridden folder, so inside the loop only success and a non-empty
// path are checked.
TEST(PathServiceTest, UsableFromManyThreads) {
  ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  FilePath expected = MakeAbsoluteFilePath(temp_dir.GetPath());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop variable changes while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        if (t == 0) {
          PathService::Override(DIR_USER_DESKTOP, expected);
        } else {
          FilePath path;
          EXPECT_TRUE(PathService::Get(DIR_USER_DESKTOP, &path));
          EXPECT_FALSE(path.empty());
        }
      }
    });
  }
  // Joined before the final lookup, so at least one override is certain to be in place and the
  // exact path can be compared.
  for (auto& thread : threads)
    thread.join();
  FilePath path;
  ASSERT_TRUE(PathService::Get(DIR_USER_DESKTOP, &path));
  EXPECT_EQ(expected, path);
  PathService::RemoveOverride(DIR_USER_DESKTOP);
}

}  // namespace
}  // namespace base
