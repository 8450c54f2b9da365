// A temporary folder for parameter files and the installation's secrets
// of the build, loaded fresh for each test.
#ifndef MEETING_CONFERENCE_UI_INCLUDE_TESTS_PARAMETER_FILE_FIXTURE_H_
#define MEETING_CONFERENCE_UI_INCLUDE_TESTS_PARAMETER_FILE_FIXTURE_H_

#include <cstdlib>
#include <string>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/include/installation_secrets.h"

namespace conf {

class ParameterFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    ResetInstallationSecretsForTesting();
    ASSERT_TRUE(LoadInstallationSecrets(base::FilePath(BRV_INSTALLATION_FILE)));
  }
  void TearDown() override { ResetInstallationSecretsForTesting(); }

  base::FilePath PathOf(const std::string& name) const {
    return dir_.GetPath().Append(name);
  }

  base::FilePath WritePlain(const std::string& name, const std::string& text) {
    const base::FilePath path = PathOf(name);
    EXPECT_TRUE(base::WriteFile(path, text));
    return path;
  }

  // Encrypted by an independent implementation, as a launcher does it.
  base::FilePath WriteEncrypted(const std::string& name,
                                const std::string& text,
                                bool wrong_key = false) {
    const base::FilePath plain = WritePlain(name + ".plain", text);
    const base::FilePath path = PathOf(name);
    const std::string command =
        std::string(BRV_PYTHON3) + " " + BRV_ENCRYPT_SCRIPT + " " +
        BRV_INSTALLATION_FILE + " " + plain.value() + " " + path.value() +
        (wrong_key ? " wrong-key" : "");
    EXPECT_EQ(0, std::system(command.c_str())) << command;
    base::DeleteFile(plain, false);
    return path;
  }

  base::ScopedTempDir dir_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_INCLUDE_TESTS_PARAMETER_FILE_FIXTURE_H_
