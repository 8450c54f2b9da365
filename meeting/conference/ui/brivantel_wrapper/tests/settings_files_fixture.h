// A temporary folder for the three settings files and the user's private
// data folder (XDG_DATA_HOME points there while a test runs, so device
// passwords are sealed under a key of the test's own).
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SETTINGS_FILES_FIXTURE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SETTINGS_FILES_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/json_reader.h"
#include "base/scoped_temp_dir.h"
#include "base/values.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/settings_test_data_center.h"

namespace conf {

class SettingsFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    UseDataHome("data_home");
  }
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }

  // The private data folder of the settings made from now on.
  void UseDataHome(const char* name) {
    data_home_ = dir_.GetPath().Append(name);
    setenv("XDG_DATA_HOME", data_home_.value().c_str(), 1);
  }
  base::FilePath KeyFile() const {
    return data_home_.Append("brivantel").Append("user_data.key");
  }

  base::FilePath UserFile() const {
    return dir_.GetPath().Append("user_config.json");
  }
  base::FilePath DefaultFile() const {
    return dir_.GetPath().Append("conference_default.json");
  }
  base::FilePath FixedFile() const {
    return dir_.GetPath().Append("conference_fixed.json");
  }

  // Writes `text` as the file; nullptr leaves it missing.
  static void Put(const base::FilePath& path, const char* text) {
    base::DeleteFile(path, false);
    if (text) {
      ASSERT_TRUE(base::WriteFile(path, std::string(text)));
    }
  }
  void PutFiles(const char* user, const char* defaults, const char* fixed) {
    Put(UserFile(), user);
    Put(DefaultFile(), defaults);
    Put(FixedFile(), fixed);
  }

  void Load(TestSettings* settings) {
    EXPECT_TRUE(
        settings->settings.Load(UserFile(), DefaultFile(), FixedFile()));
  }

  static std::string Contents(const base::FilePath& path) {
    std::string text;
    base::ReadFileToString(path, &text);
    return text;
  }
  // The saved user file as a tree; null when it does not parse.
  std::unique_ptr<base::Value> SavedUserFile() const {
    return base::JSONReader::Read(Contents(UserFile()));
  }

  base::ScopedTempDir dir_;
  base::FilePath data_home_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SETTINGS_FILES_FIXTURE_H_
