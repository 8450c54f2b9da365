#include "crypto/user_data_protection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"

namespace crypto {
namespace {

class UserDataProtectionTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  base::FilePath KeyFile(const char* name = "user_data.key") const {
    return dir_.GetPath().Append("private").Append(name);
  }

  base::ScopedTempDir dir_;
};

TEST_F(UserDataProtectionTest, SealsAndOpensUnderAnOwnerOnlyKeyMadeOnFirstUse) {
  UserDataProtection protection(KeyFile());
  std::string plain;
  // No key yet: nothing opens, and opening makes no key.
  EXPECT_FALSE(protection.Open(std::string(40, 'x'), &plain));
  EXPECT_FALSE(base::PathExists(KeyFile()));

  const std::string kTexts[] = {"", "p", "a password with ümlauts",
                                std::string(1000, '\0')};
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text.size());
    std::string sealed;
    ASSERT_TRUE(protection.Seal(text, &sealed));
    EXPECT_EQ(12 + text.size() + 16, sealed.size());
    // Long enough that random bytes cannot hold it by chance.
    if (text.size() > 8)
      EXPECT_EQ(std::string::npos, sealed.find(text));
    std::string opened = "left over";
    ASSERT_TRUE(protection.Open(sealed, &opened));
    EXPECT_EQ(text, opened);
    // A second object over the same file opens it too.
    UserDataProtection again(KeyFile());
    opened.clear();
    EXPECT_TRUE(again.Open(sealed, &opened));
    EXPECT_EQ(text, opened);
  }

  struct stat info;
  ASSERT_EQ(0, stat(KeyFile().value().c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 07777);
  EXPECT_EQ(32, info.st_size);
  ASSERT_EQ(0, stat(KeyFile().DirName().value().c_str(), &info));
  EXPECT_EQ(0700u, info.st_mode & 07777);
  // Only the key is left in its folder.
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(
                                 KeyFile().DirName().value()),
                             std::filesystem::directory_iterator()));
}

TEST_F(UserDataProtectionTest, TwoSealsOfOneTextDiffer) {
  UserDataProtection protection(KeyFile());
  std::string first, second;
  ASSERT_TRUE(protection.Seal("same", &first));
  ASSERT_TRUE(protection.Seal("same", &second));
  EXPECT_NE(first, second);
}

TEST_F(UserDataProtectionTest, ChangedOrForeignValuesDoNotOpen) {
  UserDataProtection protection(KeyFile());
  UserDataProtection other(KeyFile("other.key"));
  std::string sealed;
  ASSERT_TRUE(protection.Seal("secret", &sealed));
  std::string foreign;
  ASSERT_TRUE(other.Seal("secret", &foreign));

  struct Case {
    const char* name;
    std::string value;
  } kCases[] = {
      {"sealed under another key", foreign},
      {"nonce changed",
       std::string(1, static_cast<char>(sealed[0] ^ 1)) + sealed.substr(1)},
      {"cipher text changed", sealed.substr(0, 12) +
                                  static_cast<char>(sealed[12] ^ 1) +
                                  sealed.substr(13)},
      {"tag changed", sealed.substr(0, sealed.size() - 1) +
                          static_cast<char>(sealed.back() ^ 1)},
      {"cut short", sealed.substr(0, sealed.size() - 1)},
      {"shorter than nonce and tag", std::string(27, 'a')},
      {"empty", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string plain = "unchanged";
    EXPECT_FALSE(protection.Open(c.value, &plain));
    EXPECT_EQ("unchanged", plain);
  }
}

TEST_F(UserDataProtectionTest, AKeyFileOfTheWrongFormIsNeitherUsedNorReplaced) {
  ASSERT_TRUE(base::CreateDirectory(KeyFile().DirName()));
  struct Case {
    const char* name;
    void (*make)(const base::FilePath& path);
  } kCases[] = {
      {"too short",
       [](const base::FilePath& path) {
         ASSERT_TRUE(base::WriteFile(path, std::string(31, 'k')));
       }},
      {"a folder",
       [](const base::FilePath& path) {
         ASSERT_TRUE(base::CreateDirectory(path));
       }},
      {"a link to a key",
       [](const base::FilePath& path) {
         const base::FilePath target = path.DirName().Append("target");
         ASSERT_TRUE(base::WriteFile(target, std::string(32, 'k')));
         ASSERT_EQ(0, symlink(target.value().c_str(), path.value().c_str()));
       }},
  };
  int index = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const base::FilePath path =
        KeyFile(("key" + std::to_string(index++)).c_str());
    c.make(path);
    UserDataProtection protection(path);
    std::string sealed = "unchanged";
    EXPECT_FALSE(protection.Seal("secret", &sealed));
    EXPECT_EQ("unchanged", sealed);
    EXPECT_TRUE(base::PathExists(path));
  }
}

TEST(UserDataProtectionPathTest, TheKeyLivesInTheUsersDataFolder) {
  const char* saved = getenv("XDG_DATA_HOME");
  const std::string restore = saved ? saved : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ("/data/home/brivantel/user_data.key",
            UserDataProtection::DefaultKeyFile("brivantel").value());
  // A relative folder is not a data home.
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(
      base::GetHomeDir().Append(".local/share/brivantel/user_data.key").value(),
      UserDataProtection::DefaultKeyFile("brivantel").value());
  if (saved)
    setenv("XDG_DATA_HOME", restore.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace crypto
