/*
 * Checks sealing and opening of values under a key kept in a file: the sealed layout, the form and
 * permissions of the file, refusals, and recovery from a key file that cannot be used. Seal may
 * create or replace the key, while Open only reads it. An object keeps its key in memory once
 * loaded, so the tests build a second UserDataProtection on the same path to prove what is on
 * disk. The default location is checked separately, by changing XDG_DATA_HOME.
 */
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
#include "base/tests/support/fifo_guard.h"

namespace crypto {
namespace {

// Each test gets a new fixture object and so its own temporary folder; no key carries over from
// one test to another.
class UserDataProtectionTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  // SetUp does not create "private", so the first Seal has to make the folder as well as the key.
  base::FilePath KeyFile(const char* name = "user_data.key") const {
    return dir_.GetPath().Append("private").Append(name);
  }

  base::ScopedTempDir dir_;
};

TEST_F(UserDataProtectionTest, SealsAndOpensUnderAnOwnerOnlyKeyMadeOnFirstUse) {
  UserDataProtection protection(KeyFile());
  // The 40 bytes passed below exceed the 28 needed for nonce and tag, so the refusal comes from
  // the missing key and not from the length.
  std::string plain;
  // No key yet: nothing opens, and opening makes no key.
  EXPECT_FALSE(protection.Open(std::string(40, 'x'), &plain));
  EXPECT_FALSE(base::PathExists(KeyFile()));

  // The empty text must work too, and the thousand zero bytes show that the length comes from the
  // string's size and not from a terminator.
  const std::string kTexts[] = {"", "p", "a password with ümlauts",
                                std::string(1000, '\0')};
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text.size());
    std::string sealed;
    ASSERT_TRUE(protection.Seal(text, &sealed));
    // A 12-byte nonce, the cipher text at the length of the text, and a 16-byte tag: "p" gives 29
    // bytes.
    EXPECT_EQ(12 + text.size() + 16, sealed.size());
    // Long enough that random bytes cannot hold it by chance.
    if (text.size() > 8) {
      EXPECT_EQ(std::string::npos, sealed.find(text));
    }
    std::string opened = "left over";
    ASSERT_TRUE(protection.Open(sealed, &opened));
    EXPECT_EQ(text, opened);
    // A second object over the same file opens it too.
    UserDataProtection again(KeyFile());
    // The new object has no key in memory, so its Open has to read the file.
    opened.clear();
    EXPECT_TRUE(again.Open(sealed, &opened));
    EXPECT_EQ(text, opened);
  }

  struct stat info;
  ASSERT_EQ(0, stat(KeyFile().value().c_str(), &info));
  // The mask drops the file type but keeps the setuid, setgid and sticky bits, so those must be
  // clear as well.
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
  // Seal draws a new random nonce each time, so equal texts do not give equal values.
  EXPECT_NE(first, second);
}

TEST_F(UserDataProtectionTest, ChangedOrForeignValuesDoNotOpen) {
  UserDataProtection protection(KeyFile());
  UserDataProtection other(KeyFile("other.key"));
  std::string sealed;
  ASSERT_TRUE(protection.Seal("secret", &sealed));
  std::string foreign;
  ASSERT_TRUE(other.Seal("secret", &foreign));

  // "secret" seals to 12 + 6 + 16 = 34 bytes: index 0 lies in the nonce, 12 is the first byte of
  // cipher text and the last one belongs to the tag. The changes there flip a single bit. 27 bytes
  // is one short of the smallest sealed value.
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
    // Open hands over its buffer only after the tag has been verified, so bytes decrypted from a
    // bad value never reach the caller.
    EXPECT_EQ("unchanged", plain);
  }
}

TEST_F(UserDataProtectionTest, AKeyFileOfTheWrongFormIsMovedAsideAndReplaced) {
  ASSERT_TRUE(base::CreateDirectory(KeyFile().DirName()));
  const std::string kOldKey(32, 'k');
  struct Case {
    const char* name;
    // Plain function pointers: the lambdas capture nothing and get the old key as an argument.
    // `make` returns void because the ASSERT macros need that; a failure in it ends the lambda,
    // not the test.
    void (*make)(const base::FilePath& path, const std::string& old_key);
    // What stands aside afterwards.
    bool (*kept)(const base::FilePath& aside, const std::string& old_key);
  } kCases[] = {
      {"too short",
       [](const base::FilePath& path, const std::string& old_key) {
         // 31 bytes, one short of a key.
         ASSERT_TRUE(base::WriteFile(path, old_key.substr(1)));
       },
       [](const base::FilePath& aside, const std::string& old_key) {
         std::string text;
         return base::ReadFileToString(aside, &text) &&
                text == old_key.substr(1);
       }},
      {"too long",
       [](const base::FilePath& path, const std::string& old_key) {
         ASSERT_TRUE(base::WriteFile(path, old_key + "\n"));
       },
       [](const base::FilePath& aside, const std::string& old_key) {
         std::string text;
         return base::ReadFileToString(aside, &text) && text == old_key + "\n";
       }},
      {"a folder",
       [](const base::FilePath& path, const std::string&) {
         ASSERT_TRUE(base::CreateDirectory(path));
       },
       [](const base::FilePath& aside, const std::string&) {
         return base::DirectoryExists(aside);
       }},
      {"a link to a key",
       [](const base::FilePath& path, const std::string& old_key) {
         // The target has the right size and owner, so the key is refused only because it is
         // reached through a link.
         const base::FilePath target = path.DirName().Append("target");
         ASSERT_TRUE(base::WriteFile(target, old_key));
         ASSERT_EQ(0, symlink(target.value().c_str(), path.value().c_str()));
       },
       [](const base::FilePath& aside, const std::string& old_key) {
         std::string text;
         // The link itself must have been moved, with the file it points to left in place and
         // unchanged.
         return base::IsLink(aside) &&
                base::ReadFileToString(aside.DirName().Append("target"),
                                       &text) &&
                text == old_key;
       }},
      {"a FIFO",
       [](const base::FilePath& path, const std::string&) {
         // Nothing writes to this FIFO, so an ordinary open for reading would block.
         ASSERT_EQ(0, mkfifo(path.value().c_str(), 0600));
       },
       [](const base::FilePath& aside, const std::string&) {
         struct stat info;
         return lstat(aside.value().c_str(), &info) == 0 &&
                S_ISFIFO(info.st_mode);
       }},
  };
  int index = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case has its own name, key0, key1 and so on, so that what one leaves aside cannot be
    // taken for another's.
    const base::FilePath path =
        KeyFile(("key" + std::to_string(index++)).c_str());
    // Must match the suffix that MoveKeyFileAside appends.
    const base::FilePath aside(path.value() + ".unusable");
    c.make(path, kOldKey);

    // Opening neither waits on it nor moves it.
    UserDataProtection reader(path);
    std::string plain = "unchanged";
    // Starts as true, so that false can only come from Open having run and refused; sealed_ok
    // below starts as false for the same reason.
    bool opened = true;
    EXPECT_TRUE(base::test::ReturnsWithoutWaitingOn(
        path, [&] { opened = reader.Open(std::string(40, 'x'), &plain); }));
    EXPECT_FALSE(opened);
    EXPECT_EQ("unchanged", plain);
    EXPECT_FALSE(base::PathExists(aside));

    // Sealing keeps it aside and seals under a new key of the right form.
    UserDataProtection protection(path);
    std::string sealed;
    bool sealed_ok = false;
    EXPECT_TRUE(base::test::ReturnsWithoutWaitingOn(
        path, [&] { sealed_ok = protection.Seal("secret", &sealed); }));
    EXPECT_TRUE(sealed_ok);
    EXPECT_TRUE(c.kept(aside, kOldKey));
    struct stat info;
    // lstat, because stat would follow a link left in place and report the regular file behind it.
    ASSERT_EQ(0, lstat(path.value().c_str(), &info));
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(32, info.st_size);
    EXPECT_EQ(0600u, info.st_mode & 07777);
    std::string key;
    ASSERT_TRUE(base::ReadFileToString(path, &key));
    // The replacement must be newly made, not copied from the old file or from the link's target.
    EXPECT_NE(kOldKey, key);
    UserDataProtection again(path);
    std::string reopened;
    // Opening with a new object proves that the value was sealed under the key now on disk.
    EXPECT_TRUE(again.Open(sealed, &reopened));
    EXPECT_EQ("secret", reopened);
  }
}

TEST_F(UserDataProtectionTest, AKeyThatCanBeNeitherMovedNorMadeFailsTheSeal) {
  // The key's folder cannot be made: a file has its name.
  ASSERT_TRUE(base::WriteFile(KeyFile().DirName(), std::string("file")));
  UserDataProtection protection(KeyFile());
  std::string sealed = "unchanged";
  // Opening a path that runs through a regular file fails with ENOTDIR, which counts as a missing
  // key. Nothing is moved aside, and the Seal then fails when it tries to make the folder.
  EXPECT_FALSE(protection.Seal("secret", &sealed));
  EXPECT_EQ("unchanged", sealed);
  std::string text;
  // The file in the way belongs to someone else and must survive with its content.
  ASSERT_TRUE(base::ReadFileToString(KeyFile().DirName(), &text));
  EXPECT_EQ("file", text);
}

TEST(UserDataProtectionPathTest, TheKeyLivesInTheUsersDataFolder) {
  const char* saved = getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the text that `saved` points to; afterwards `saved`
  // is only tested for null.
  const std::string restore = saved ? saved : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ("/data/home/brivantel/user_data.key",
            UserDataProtection::DefaultKeyFile("brivantel").value());
  // A relative folder is not a data home.
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_EQ(
      base::GetHomeDir().Append(".local/share/brivantel/user_data.key").value(),
      UserDataProtection::DefaultKeyFile("brivantel").value());
  // The environment is shared by the whole process, so later tests would see the change. A
  // variable that was unset is removed again, not left empty.
  if (saved)
    setenv("XDG_DATA_HOME", restore.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace crypto
