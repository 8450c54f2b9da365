#include "meeting/conference/ui/include/installation_secrets.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/base64.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"
#include "meeting/conference/ui/include/tests/log_capture.h"

namespace conf {
namespace {

class InstallationSecretsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    ResetInstallationSecretsForTesting();
  }
  void TearDown() override { ResetInstallationSecretsForTesting(); }

  base::FilePath Write(const std::string& name,
                       const std::string& text,
                       mode_t mode = 0600) {
    const base::FilePath path = dir_.GetPath().Append(name);
    EXPECT_TRUE(base::WriteFile(path, text));
    EXPECT_EQ(0, chmod(path.value().c_str(), mode));
    return path;
  }

  static std::string File(const std::string& key, const std::string& iv) {
    return "{\"startup\":{\"parameter_file_key\":\"" + base::Base64Encode(key) +
           "\"},\"media\":{\"stream_cipher_iv\":\"" + base::Base64Encode(iv) +
           "\"}}";
  }

  base::ScopedTempDir dir_;
};

TEST_F(InstallationSecretsTest, TheBuildShipsAnOwnerOnlyFileThatLoads) {
  const base::FilePath shipped(BRV_INSTALLATION_FILE);
  struct stat info = {};
  ASSERT_EQ(0, stat(shipped.value().c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 07777);
  EXPECT_TRUE(LoadInstallationSecrets(shipped));
  EXPECT_EQ(kParameterFileKeySize, ParameterFileKey().size());
  EXPECT_EQ(kStreamCipherIvSize, ParameterFileIv().size());
  // The parameter file and the stream ciphers share the vector.
  EXPECT_EQ(StreamCipherIv(), ParameterFileIv());
}

TEST_F(InstallationSecretsTest, IsReadOncePerProcess) {
  const std::string key(32, 'k');
  const std::string iv(16, 'v');
  EXPECT_TRUE(LoadInstallationSecrets(Write("first", File(key, iv))));
  const base::FilePath other =
      Write("second", File(std::string(32, 'o'), std::string(16, 'o')));
  EXPECT_TRUE(LoadInstallationSecrets(other));
  EXPECT_EQ(key, ParameterFileKey());
  EXPECT_EQ(iv, StreamCipherIv());
}

struct BadFile {
  const char* name;
  std::string text;
  mode_t mode;
  const char* log;
};

TEST_F(InstallationSecretsTest, RefusesBadFilesWithoutShowingTheirValues) {
  const std::string key(32, 'K');
  const std::string iv(16, 'V');
  const BadFile kCases[] = {
      {"readable by the group", File(key, iv), 0640, "open to other users"},
      {"readable by anyone", File(key, iv), 0604, "open to other users"},
      {"a short key", File(std::string(31, 'K'), iv), 0600,
       "startup.parameter_file_key"},
      {"a long vector", File(key, std::string(17, 'V')), 0600,
       "media.stream_cipher_iv"},
      {"no key",
       "{\"media\":{\"stream_cipher_iv\":\"" + base::Base64Encode(iv) + "\"}}",
       0600, "startup.parameter_file_key"},
      {"not Base64",
       "{\"startup\":{\"parameter_file_key\":\"!!\"},\"media\":{}}", 0600,
       "startup.parameter_file_key"},
      {"not an object", "[]", 0600, "no JSON object"},
  };
  int index = 0;
  for (const BadFile& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetInstallationSecretsForTesting();
    const base::FilePath path =
        Write("bad" + std::to_string(index++), c.text, c.mode);
    LogCapture log;
    EXPECT_FALSE(LoadInstallationSecrets(path));
    EXPECT_EQ("", ParameterFileKey());
    EXPECT_EQ("", StreamCipherIv());
    const std::string all = log.All();
    EXPECT_NE(std::string::npos, all.find(c.log)) << all;
    EXPECT_NE(std::string::npos, all.find(path.value())) << all;
    EXPECT_EQ(std::string::npos, all.find(base::Base64Encode(key))) << all;
    EXPECT_EQ(std::string::npos, all.find("KKKK")) << all;
  }
}

TEST_F(InstallationSecretsTest, AMissingFileOrALinkIsRefused) {
  const base::FilePath target =
      Write("target", File(std::string(32, 'k'), std::string(16, 'v')));
  const base::FilePath link = dir_.GetPath().Append("link");
  ASSERT_EQ(0, symlink(target.value().c_str(), link.value().c_str()));
  for (const base::FilePath& path : {dir_.GetPath().Append("missing"), link}) {
    SCOPED_TRACE(path.value());
    ResetInstallationSecretsForTesting();
    LogCapture log;
    EXPECT_FALSE(LoadInstallationSecrets(path));
    EXPECT_EQ("", ParameterFileKey());
    EXPECT_TRUE(log.HasLineStartingWith("installation file unreadable: " +
                                        path.value()))
        << log.All();
  }
}

}  // namespace
}  // namespace conf
