// The hand-off to the upgrader: a stand-in upgrader (a shell script in the
// program folder's bin/) reports its arguments through a pipe, and the
// files it is handed are read as the upgrader and the restarted client
// would read them. The temporary folder's path holds a space, which the
// restart line must quote.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>

#include <string>
#include <vector>

#include "base/file_enumerator.h"
#include "base/file_util.h"
#include "base/rand_util.h"
#include "base/scoped_temp_dir.h"
#include "core/jbase/json_document.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/control_center_room.h"
#include "meeting/conference/ui/include/installation_secrets.h"

namespace conf {
namespace {

// Prints each argument on a line of its own into the pipe the test reads.
constexpr char kUpgraderScript[] =
    "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$BRV_UPGRADER_PIPE\"\n";

class UpgradeHandOffTest : public ControlCenterRoomTest {
 public:
  void SetUp() override {
    ControlCenterRoomTest::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(scratch_.CreateUniqueTempDir());
    temp_ = scratch_.GetPath().AppendASCII("hand off");
    ASSERT_TRUE(base::CreateDirectory(temp_));
    setenv("TMPDIR", temp_.value().c_str(), 1);
    pipe_ = scratch_.GetPath().AppendASCII("upgrader.pipe");
    ASSERT_EQ(0, mkfifo(pipe_.value().c_str(), 0600));
    setenv("BRV_UPGRADER_PIPE", pipe_.value().c_str(), 1);
    WriteInstallationSecrets();
    center()->parameters()->language = "en";
    center()->parameters()->room_password = "room secret";
    upgrader_ = center()->folders()->GetUpgraderPath();
  }

  void TearDown() override {
    unsetenv("TMPDIR");
    unsetenv("BRV_UPGRADER_PIPE");
    ResetInstallationSecretsForTesting();
    ControlCenterRoomTest::TearDown();
  }

  void WriteInstallationSecrets() {
    auto random = [](size_t size) {
      std::string bytes(size, '\0');
      for (char& c : bytes)
        c = static_cast<char>(base::RandUint64());
      return QByteArray::fromStdString(bytes).toBase64().toStdString();
    };
    const base::FilePath file = scratch_.GetPath().AppendASCII("inst.json");
    const std::string text =
        R"({"startup":{"parameter_file_key":")" + random(32) +
        R"("},"media":{"stream_cipher_iv":")" + random(16) + R"("}})";
    ASSERT_TRUE(base::WriteFile(file, text));
    ASSERT_EQ(0, chmod(file.value().c_str(), 0600));
    ResetInstallationSecretsForTesting();
    ASSERT_TRUE(LoadInstallationSecrets(file));
  }

  void InstallUpgrader(const std::string& marker) {
    ASSERT_TRUE(base::CreateDirectory(upgrader_.DirName()));
    ASSERT_TRUE(base::WriteFile(upgrader_, kUpgraderScript + ("#" + marker)));
    ASSERT_EQ(0, chmod(upgrader_.value().c_str(), 0755));
  }

  // The arguments the upgrader printed; empty when it did not run within
  // the limit. The pipe is opened before the upgrader can write to it.
  std::vector<std::string> UpgraderArguments() {
    const int fd = open(pipe_.value().c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
      return {};
    std::string text;
    // Until the upgrader opens its end, the pipe shows nothing; its close
    // ends the reading.
    for (;;) {
      pollfd entry = {fd, POLLIN, 0};
      if (poll(&entry, 1, 30000) <= 0)
        break;
      char buffer[4096];
      const ssize_t n = read(fd, buffer, sizeof(buffer));
      if (n <= 0)
        break;
      text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

  // Everything in the temporary folder, folders and files, at any depth.
  std::vector<base::FilePath> TempFiles() {
    std::vector<base::FilePath> files;
    base::FileEnumerator walk(
        temp_, true,
        base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
    for (base::FilePath path = walk.Next(); !path.empty(); path = walk.Next())
      files.push_back(path);
    return files;
  }

  // A hand-off file is in a folder of its own in the temporary folder,
  // which only the user may enter.
  void ExpectInHandOffFolder(const base::FilePath& file) {
    const base::FilePath folder = file.DirName();
    EXPECT_EQ(folder.DirName(), temp_);
    struct stat info = {};
    ASSERT_EQ(0, stat(folder.value().c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(0700u, info.st_mode & 07777);
    EXPECT_EQ(info.st_uid, getuid());
  }

  base::FilePath Copy() { return center()->folders()->GetUpgradeDir(); }

  void UseProxy(const std::string& password) {
    StartupParameters* parameters = center()->parameters();
    parameters->proxy_type = 2;
    parameters->proxy_address = "10.0.0.1";
    parameters->proxy_port = 1080;
    parameters->proxy_user = "u";
    parameters->proxy_password = password;
  }

  base::ScopedTempDir scratch_;
  base::FilePath temp_;
  base::FilePath pipe_;
  base::FilePath upgrader_;
};

constexpr char kDownloadInfo[] =
    R"({"package_type":2,"download_url":"http://127.0.0.1/p.tar","md5_check":"0123"})";

TEST_F(UpgradeHandOffTest, TheUpgraderRunsFromItsCopyWithBothFiles) {
  InstallUpgrader("first");
  if (HasFatalFailure())
    return;
  ASSERT_TRUE(control()->LaunchUpgrader("prod", "7.2.0", kDownloadInfo));
  const std::vector<std::string> arguments = UpgraderArguments();
  ASSERT_EQ(arguments.size(), 4u);
  const std::string path_switch = "-path=";
  ASSERT_EQ(arguments[0].rfind(path_switch, 0), 0u) << arguments[0];
  EXPECT_EQ(arguments[1], "-encrypt=0");
  EXPECT_EQ(arguments[2], "-silent=0");
  EXPECT_EQ(arguments[3], "-language=en");

  // The copy is the program's bytes, runnable by its owner only.
  std::string copy;
  ASSERT_TRUE(base::ReadFileToString(Copy(), &copy));
  EXPECT_NE(copy.find("#first"), std::string::npos);
  struct stat info = {};
  ASSERT_EQ(0, stat(Copy().value().c_str(), &info));
  EXPECT_EQ(0700u, info.st_mode & 07777);

  // The information file, as the upgrader reads it.
  const base::FilePath info_file(arguments[0].substr(path_switch.size()));
  ExpectInHandOffFolder(info_file);
  EXPECT_EQ(info_file.BaseName().value().rfind("ui_", 0), 0u);
  const base::JsonDocument document = base::JsonDocument::FromFile(info_file);
  ASSERT_TRUE(document.root() && document.root()->is_dict());
  EXPECT_EQ("prod", document.GetStringAtPath({"product_id"}, ""));
  EXPECT_EQ("7.2.0", document.GetStringAtPath({"build_version"}, ""));
  EXPECT_EQ(center()->folders()->root().value(),
            document.GetStringAtPath({"upgrade_root_path"}, ""));
  EXPECT_EQ(QCoreApplication::applicationFilePath().toStdString(),
            document.GetStringAtPath({"request_file_path"}, ""));
  EXPECT_FALSE(document.root()->FindKey("proxy"));
  const base::JsonDocument download = base::JsonDocument::FromString(
      document.GetStringAtPath({"download_info"}, ""));
  ASSERT_TRUE(download.root());
  EXPECT_EQ("http://127.0.0.1/p.tar",
            download.GetStringAtPath({"download_url"}, ""));

  // The restart line quotes the parameter file's path, which holds the
  // folder's space, as the kit's command lines quote (shell words); the
  // file opens as the restarted client reads it.
  const std::string param =
      document.GetStringAtPath({"request_file_param"}, "");
  const std::string head = "'-path=";
  ASSERT_EQ(param.rfind(head, 0), 0u) << param;
  const size_t close_quote = param.find('\'', head.size());
  ASSERT_NE(close_quote, std::string::npos);
  EXPECT_EQ(param.substr(close_quote), "' -encrypt=1");
  const base::FilePath relaunch(
      param.substr(head.size(), close_quote - head.size()));
  EXPECT_EQ(relaunch.DirName(), info_file.DirName());
  EXPECT_EQ(relaunch.BaseName().value().rfind("lp_", 0), 0u);
  std::string sealed;
  ASSERT_TRUE(base::ReadFileToString(relaunch, &sealed));
  EXPECT_EQ(sealed.find("room secret"), std::string::npos);
  ASSERT_EQ(0, stat(relaunch.value().c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 07777);
  StartupParameters restarted;
  ASSERT_TRUE(restarted.ReadParameterFile(relaunch, true));
  EXPECT_EQ(restarted, *center()->parameters());
  EXPECT_FALSE(base::PathExists(relaunch));
}

TEST_F(UpgradeHandOffTest, EachHandOffHasFilesOfItsOwnAndANewCopy) {
  std::vector<std::string> info_files;
  for (const char* marker : {"one", "two"}) {
    InstallUpgrader(marker);
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(control()->LaunchUpgrader("prod", "7.2.0", kDownloadInfo));
    const std::vector<std::string> arguments = UpgraderArguments();
    ASSERT_FALSE(arguments.empty());
    info_files.push_back(arguments[0]);
    std::string copy;
    ASSERT_TRUE(base::ReadFileToString(Copy(), &copy));
    EXPECT_NE(copy.find(std::string("#") + marker), std::string::npos);
  }
  EXPECT_NE(info_files[0], info_files[1]);
  // Two folders, each with an information file and a parameter file.
  EXPECT_EQ(TempFiles().size(), 6u);
  EXPECT_NE(base::FilePath(info_files[0].substr(6)).DirName(),
            base::FilePath(info_files[1].substr(6)).DirName());
}

TEST_F(UpgradeHandOffTest, TheProxyTravelsWhenTheParametersHaveOne) {
  InstallUpgrader("proxy");
  if (HasFatalFailure())
    return;
  UseProxy("p");
  ASSERT_TRUE(control()->LaunchUpgrader("prod", "7.2.0", kDownloadInfo));
  const std::vector<std::string> arguments = UpgraderArguments();
  ASSERT_FALSE(arguments.empty());
  const base::JsonDocument document =
      base::JsonDocument::FromFile(base::FilePath(arguments[0].substr(6)));
  ASSERT_TRUE(document.root());
  EXPECT_EQ(2, document.GetIntAtPath({"proxy", "type"}, 0));
  EXPECT_EQ("10.0.0.1", document.GetStringAtPath({"proxy", "address"}, ""));
  EXPECT_EQ(1080, document.GetIntAtPath({"proxy", "port"}, 0));
  EXPECT_EQ("p", document.GetStringAtPath({"proxy", "password"}, ""));
}

TEST_F(UpgradeHandOffTest, FailuresStopBeforeTheirFiles) {
  // No upgrader in the program folder: nothing is written.
  EXPECT_FALSE(control()->LaunchUpgrader("prod", "7.2.0", kDownloadInfo));
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_FALSE(base::PathExists(Copy()));

  // Without the parameter-file key the parameters cannot be sealed: the
  // copy is made, no file is left in the temporary folder.
  InstallUpgrader("no key");
  if (HasFatalFailure())
    return;
  ResetInstallationSecretsForTesting();
  EXPECT_FALSE(control()->LaunchUpgrader("prod", "7.2.0", kDownloadInfo));
  EXPECT_TRUE(base::PathExists(Copy()));
  EXPECT_TRUE(TempFiles().empty());
}

// An upgrader that cannot start fails the hand-off after both files are
// written, the proxy's password among them: their folder goes with them.
TEST_F(UpgradeHandOffTest, AnUpgraderThatCannotStartLeavesNoFile) {
  ASSERT_TRUE(base::CreateDirectory(upgrader_.DirName()));
  ASSERT_TRUE(base::WriteFile(upgrader_, "#!/nonexistent/interpreter\n"));
  UseProxy("proxy secret");
  EXPECT_FALSE(control()->LaunchUpgrader("prod", "7.2.0", kDownloadInfo));
  EXPECT_TRUE(base::PathExists(Copy()));
  EXPECT_EQ(TempFiles(), std::vector<base::FilePath>());
}

}  // namespace
}  // namespace conf
