// Device passwords in the user settings file: sealed for the current user
// under a key in the user's private data folder, a value that does not open
// taken as the Base64 of the plain password with a warning, and never a
// password in the clear in the file or the log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "base/base64.h"
#include "base/file_util.h"
#include "base/values.h"
#include "crypto/user_data_protection.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/settings_files_fixture.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/settings_test_data_center.h"
#include "meeting/conference/ui/include/tests/log_capture.h"

namespace conf {
namespace {

class ConfSettingPasswordsTest : public SettingsFilesTest {
 protected:
  // A user file with one network camera "Gate" whose auth_pwd is `stored`.
  void PutCamera(const std::string& stored) {
    const std::string text =
        R"({"external_device":{"device_list":[{"type":1,"name":"Gate",
            "auth_name":"admin","auth_pwd":")" +
        stored + R"("}]}})";
    PutFiles(text.c_str(), nullptr, nullptr);
  }

  // The auth_pwd of the saved file's first device.
  std::string SavedPassword() {
    const std::unique_ptr<base::Value> saved = SavedUserFile();
    const base::Value* list =
        saved ? saved->FindPath({"external_device", "device_list"}) : nullptr;
    if (!list || list->GetList().empty())
      return "(none)";
    const base::Value* pwd = list->GetList()[0].FindKey("auth_pwd");
    return pwd && pwd->is_string() ? pwd->GetString() : "(none)";
  }

  // Opens a saved value with the test's key.
  std::string Unseal(const std::string& stored) {
    std::string sealed, plain;
    if (!base::Base64Decode(stored, &sealed))
      return "(not Base64)";
    crypto::UserDataProtection protection(KeyFile());
    return protection.Open(sealed, &plain) ? plain : "(does not open)";
  }

  // A user file saved with one camera of `password`, from no files at all.
  void SaveOneCamera(const char* password) {
    PutFiles(nullptr, nullptr, nullptr);
    TestSettings t;
    Load(&t);
    AddCamera(&t, password);
    ASSERT_TRUE(t.settings.Save());
  }

  ExternalDeviceEntry* AddCamera(TestSettings* t, const char* password) {
    ExternalDeviceEntry* entry =
        t->data_center.NewExternalDevice(EXTERNAL_DEVICE_NETWORK_CAMERA);
    entry->name = "Gate";
    entry->password = password;
    entry->remembered = true;
    return entry;
  }
};

TEST_F(ConfSettingPasswordsTest, APasswordIsSealedUnderAnOwnerOnlyKey) {
  LogCapture log;
  PutFiles(nullptr, nullptr, nullptr);
  TestSettings t;
  Load(&t);
  AddCamera(&t, "correct horse");
  ASSERT_TRUE(t.settings.Save());

  const std::string stored = SavedPassword();
  EXPECT_EQ("correct horse", Unseal(stored));
  EXPECT_EQ(std::string::npos, Contents(UserFile()).find("correct horse"));
  EXPECT_EQ(std::string::npos,
            Contents(UserFile()).find(base::Base64Encode("correct horse")));
  struct stat info;
  ASSERT_EQ(0, stat(KeyFile().value().c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 07777);
  // The key is not beside the settings.
  EXPECT_NE(UserFile().DirName(), KeyFile().DirName());

  TestSettings reloaded;
  Load(&reloaded);
  ASSERT_EQ(1u, reloaded.settings.external_device.device_list.size());
  EXPECT_EQ("correct horse",
            reloaded.settings.external_device.device_list[0]->password);
  EXPECT_EQ("", log.All());

  // An empty password stays empty and needs no key.
  UseDataHome("other_home");
  PutFiles(nullptr, nullptr, nullptr);
  TestSettings empty;
  Load(&empty);
  AddCamera(&empty, "");
  ASSERT_TRUE(empty.settings.Save());
  EXPECT_EQ("", SavedPassword());
  EXPECT_FALSE(base::PathExists(KeyFile()));
}

TEST_F(ConfSettingPasswordsTest, PlainBase64IsTakenWarnedAboutAndSealedNext) {
  PutCamera(base::Base64Encode("by hand 123"));
  LogCapture log;
  TestSettings t;
  Load(&t);
  ASSERT_EQ(1u, t.settings.external_device.device_list.size());
  const ExternalDeviceEntry& entry = *t.settings.external_device.device_list[0];
  EXPECT_EQ("by hand 123", entry.password);
  ASSERT_EQ(1u, log.lines().size());
  EXPECT_NE(std::string::npos,
            log.All().find("external device " + std::to_string(entry.id) +
                           " \"Gate\""));
  EXPECT_EQ(std::string::npos, log.All().find("by hand 123"));
  EXPECT_EQ(std::string::npos,
            log.All().find(base::Base64Encode("by hand 123")));

  ASSERT_TRUE(t.settings.Save());
  EXPECT_NE(base::Base64Encode("by hand 123"), SavedPassword());
  EXPECT_EQ("by hand 123", Unseal(SavedPassword()));
  log.Clear();
  TestSettings reloaded;
  Load(&reloaded);
  EXPECT_EQ("by hand 123",
            reloaded.settings.external_device.device_list[0]->password);
  EXPECT_EQ("", log.All());
}

TEST_F(ConfSettingPasswordsTest, AValueSealedUnderAnotherKeyIsReported) {
  SaveOneCamera("elsewhere");
  std::string sealed;
  ASSERT_TRUE(base::Base64Decode(SavedPassword(), &sealed));

  // Another user's data folder: another key.
  UseDataHome("another_machine");
  LogCapture log;
  TestSettings t;
  Load(&t);
  ASSERT_EQ(1u, t.settings.external_device.device_list.size());
  EXPECT_NE("elsewhere", t.settings.external_device.device_list[0]->password);
  EXPECT_EQ(sealed, t.settings.external_device.device_list[0]->password);
  EXPECT_TRUE(log.HasLineStartingWith("the password of external device"))
      << log.All();
  EXPECT_EQ(std::string::npos, log.All().find("elsewhere"));
}

TEST_F(ConfSettingPasswordsTest, TextThatIsNotBase64GivesAnEmptyPassword) {
  PutCamera("not base64!");
  LogCapture log;
  TestSettings t;
  Load(&t);
  ASSERT_EQ(1u, t.settings.external_device.device_list.size());
  EXPECT_EQ("", t.settings.external_device.device_list[0]->password);
  EXPECT_NE(std::string::npos, log.All().find("is not Base64 text"));
  EXPECT_EQ(std::string::npos, log.All().find("not base64!"));
}

TEST_F(ConfSettingPasswordsTest, APasswordThatCannotBeSealedFailsTheSave) {
  PutFiles(R"({"textmessage":{"enter_send":true}})", nullptr, nullptr);
  const std::string before = Contents(UserFile());
  // The key's folder cannot be made: a file has its name.
  ASSERT_TRUE(base::CreateDirectory(KeyFile().DirName().DirName()));
  ASSERT_TRUE(base::WriteFile(KeyFile().DirName(), std::string("file")));
  LogCapture log;
  TestSettings t;
  Load(&t);
  AddCamera(&t, "never in clear");
  EXPECT_FALSE(t.settings.Save());
  EXPECT_EQ(before, Contents(UserFile()));
  EXPECT_EQ(std::string::npos, log.All().find("never in clear"));
  EXPECT_TRUE(log.HasLineStartingWith("cannot seal the password")) << log.All();
}

// A key in the wrong form (here a FIFO, which a blocking open would wait on
// for ever) holds up neither the start nor a save: it is moved aside, a new
// key is made, and the passwords sealed under the old one are entered again.
TEST_F(ConfSettingPasswordsTest, AnUnusableKeyIsMovedAsideAndANewOneMade) {
  SaveOneCamera("before");
  const std::string sealed_before = SavedPassword();
  ASSERT_TRUE(base::DeleteFile(KeyFile(), false));
  ASSERT_EQ(0, mkfifo(KeyFile().value().c_str(), 0600));

  LogCapture log;
  TestSettings t;
  Load(&t);
  ASSERT_EQ(1u, t.settings.external_device.device_list.size());
  EXPECT_NE("before", t.settings.external_device.device_list[0]->password);
  EXPECT_TRUE(log.HasLineStartingWith("the password of external device"))
      << log.All();
  // The user enters the password again.
  t.settings.external_device.device_list[0]->password = "entered again 42";
  ASSERT_TRUE(t.settings.Save());
  struct stat info;
  ASSERT_EQ(0, lstat((KeyFile().value() + ".unusable").c_str(), &info));
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_EQ(0, lstat(KeyFile().value().c_str(), &info));
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_NE(sealed_before, SavedPassword());
  EXPECT_EQ("entered again 42", Unseal(SavedPassword()));
  EXPECT_EQ(std::string::npos, log.All().find("entered again 42"));
}

}  // namespace
}  // namespace conf
