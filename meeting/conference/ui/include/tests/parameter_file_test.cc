#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "base/command_line.h"
#include "base/file_util.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/include/installation_secrets.h"
#include "meeting/conference/ui/include/startup_parameters.h"
#include "meeting/conference/ui/include/tests/log_capture.h"
#include "meeting/conference/ui/include/tests/parameter_file_fixture.h"
#include "meeting/conference/ui/include/tests/startup_parameters_printer.h"

namespace conf {
namespace {

using namespace std::string_literals;

const char kFullJson[] = R"({
  "base": {"conf_json": "{\"room\":1}", "room_org_id": "11", "room_id": 12,
           "room_password": "pw", "room_password_md5": false,
           "room_token": "tok", "account_org_id": "13", "account": "alice",
           "account_name": "Alice", "account_role_type": 2,
           "room_system_id": "14", "check_nickname": true},
  "proxy": {"type": 2, "address": "proxy.example", "port": 70000,
            "user": "pu", "password": "pp"},
  "net": {"tcp": true}, "language": "en", "theme": "dark",
  "setting": {"open_input_audio": false, "open_video": false,
              "auto_speak": false},
  "user_config_path": "/c", "user_data_path": "/d",
  "upgrade": {"server": "up.example"}, "box": true, "control": true,
  "custom_title": "Title", "custom": {"k": "v", "n": 1},
  "unknown": "ignored"
})";

void Full(StartupParameters* p) {
  p->conf_json = "{\"room\":1}";
  p->room_org_id = 11;
  p->room_id = 12;
  p->room_password = "pw";
  p->room_password_md5 = false;
  p->room_token = "tok";
  p->account_org_id = 13;
  p->account = "alice";
  p->account_name = "Alice";
  p->account_role_type = 2;
  p->proxy_type = 2;
  p->proxy_address = "proxy.example";
  p->proxy_port = 4464;
  p->proxy_user = "pu";
  p->proxy_password = "pp";
  p->room_system_id = 14;
  p->tcp = true;
  p->language = "en";
  p->theme = "dark";
  p->open_input_audio = false;
  p->open_video = false;
  p->auto_speak = false;
  p->user_config_path = "/c";
  p->user_data_path = "/d";
  p->upgrade_server = "up.example";
  p->check_nickname = true;
  p->box = true;
  p->control = true;
  p->custom_title = "Title";
  p->custom = {{"k", "v"}};
}

void Unchanged(StartupParameters*) {}

enum class OnDisk { kPlain, kEncrypted, kEncryptedWrongKey };

struct FileCase {
  const char* name;
  std::string contents;
  OnDisk on_disk;
  // How the reader is asked to read it.
  bool read_encrypted;
  bool ok;
  // The failure line's text, without the path that follows it.
  const char* error;
  std::function<void(StartupParameters*)> expect;
};

const FileCase kFileCases[] = {
    {"plain", kFullJson, OnDisk::kPlain, false, true, nullptr, Full},
    {"encrypted", kFullJson, OnDisk::kEncrypted, true, true, nullptr, Full},
    {"17 bytes", std::string(17, 'x'), OnDisk::kPlain, true, false,
     "decrypt failure!", Unchanged},
    {"encrypted and empty", "", OnDisk::kPlain, true, false,
     "param file 0 len failure!", Unchanged},
    {"plain and empty", "", OnDisk::kPlain, false, false,
     "invalid json string failure!", Unchanged},
    {"plain read as encrypted", R"({"base":{}})", OnDisk::kPlain, true, false,
     "decrypt failure!", Unchanged},
    {"encrypted read as plain", kFullJson, OnDisk::kEncrypted, false, false,
     "invalid json string failure!", Unchanged},
    {"room_org_id as a number", R"({"base":{"room_org_id":5}})", OnDisk::kPlain,
     false, true, nullptr, Unchanged},
    {"room_org_id as text", R"({"base":{"room_org_id":"5"}})", OnDisk::kPlain,
     false, true, nullptr, [](StartupParameters* p) { p->room_org_id = 5; }},
    {"room_org_id with a minus", R"({"base":{"room_org_id":"-3"}})",
     OnDisk::kPlain, false, true, nullptr, Unchanged},
    {"room_org_id with letters", R"({"base":{"room_org_id":"12ab"}})",
     OnDisk::kPlain, false, true, nullptr,
     [](StartupParameters* p) { p->room_org_id = 12; }},
    {"an empty object", "{}", OnDisk::kPlain, false, true, nullptr, Unchanged},
    {"an array", "[1]", OnDisk::kPlain, false, false,
     "invalid json string failure!", Unchanged},
    {"not JSON", "room=1", OnDisk::kPlain, false, false,
     "invalid json string failure!", Unchanged},
    {"encrypted text ends at its NUL",
     R"({"base":{"account":"bob"}})"s + '\0' + "garbage", OnDisk::kEncrypted,
     true, true, nullptr, [](StartupParameters* p) { p->account = "bob"; }},
    {"plain text ends at its NUL too",
     R"({"base":{"account":"bob"}})"s + '\0' + "garbage", OnDisk::kPlain, false,
     true, nullptr, [](StartupParameters* p) { p->account = "bob"; }},
    {"wrong types keep the fields",
     R"({"base":{"room_id":"5","room_password_md5":1,"account":7,
                 "account_role_type":4294967296},
         "proxy":{"type":1,"port":"80","address":"a"},
         "net":{"tcp":"true"},"box":1,"custom":{"n":null,"s":"t"}})",
     OnDisk::kPlain, false, true, nullptr,
     [](StartupParameters* p) {
       p->proxy_type = 1;
       p->proxy_address = "a";
       p->custom = {{"s", "t"}};
     }},
    {"proxy type 0 reads no proxy",
     R"({"proxy":{"type":0,"address":"a","port":1}})", OnDisk::kPlain, false,
     true, nullptr, Unchanged},
    {"a room id above the signed range keeps its bits",
     R"({"base":{"room_id":-1}})", OnDisk::kPlain, false, true, nullptr,
     [](StartupParameters* p) { p->room_id = 4294967295u; }},
    {"an integer beyond any number is no integer",
     R"({"base":{"room_id":1)"s + std::string(400, '0') +
         R"(,"account_role_type":-1e999,"account":"bob"},
         "proxy":{"type":1,"port":)" +
         std::string(400, '9') + R"(,"address":"a"}})",
     OnDisk::kPlain, false, true, nullptr,
     [](StartupParameters* p) {
       p->account = "bob";
       p->proxy_type = 1;
       p->proxy_address = "a";
     }},
    {"an encrypted integer beyond any number is no integer",
     R"({"base":{"room_id":1)"s + std::string(400, '0') +
         R"(,"account":"bob"}})",
     OnDisk::kEncrypted, true, true, nullptr,
     [](StartupParameters* p) { p->account = "bob"; }},
};

// A file is deleted once read and parsed; on any failure it stays.
TEST_F(ParameterFileTest, ReadsTheFileTableAndDeletesOnlyWhatItRead) {
  int index = 0;
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.name);
    const std::string name = "case" + std::to_string(index++);
    const base::FilePath path =
        c.on_disk == OnDisk::kPlain
            ? WritePlain(name, c.contents)
            : WriteEncrypted(name, c.contents,
                             c.on_disk == OnDisk::kEncryptedWrongKey);
    LogCapture log;
    StartupParameters read;
    EXPECT_EQ(c.ok, read.ReadParameterFile(path, c.read_encrypted));
    StartupParameters expected;
    c.expect(&expected);
    EXPECT_EQ(expected, read);
    EXPECT_EQ(!c.ok, base::PathExists(path));
    if (c.error) {
      EXPECT_TRUE(log.HasLineStartingWith(c.error + " "s + path.value()))
          << log.All();
    }
    // The secrets of a file never reach the log.
    EXPECT_EQ(std::string::npos, log.All().find("pw\"")) << log.All();
  }
}

TEST_F(ParameterFileTest, AWrongKeyFailsAndKeepsTheFile) {
  const base::FilePath path =
      WriteEncrypted("wrong", kFullJson, /*wrong_key=*/true);
  LogCapture log;
  StartupParameters read;
  EXPECT_FALSE(read.ReadParameterFile(path, true));
  EXPECT_EQ(StartupParameters(), read);
  EXPECT_TRUE(base::PathExists(path));
  // A wrong key shows as bad padding, or, rarely, as text that is no JSON.
  EXPECT_TRUE(
      log.HasLineStartingWith("decrypt failure! " + path.value()) ||
      log.HasLineStartingWith("invalid json string failure! " + path.value()))
      << log.All();
}

TEST_F(ParameterFileTest, WithoutInstallationSecretsTheKeyFails) {
  ResetInstallationSecretsForTesting();
  const base::FilePath path = WritePlain("nokey", std::string(32, 'x'));
  LogCapture log;
  StartupParameters read;
  EXPECT_FALSE(read.ReadParameterFile(path, true));
  EXPECT_TRUE(
      log.HasLineStartingWith("set decrypt key failure! " + path.value()))
      << log.All();
  EXPECT_TRUE(base::PathExists(path));
}

TEST_F(ParameterFileTest, ASecondStartWithTheSamePathFails) {
  for (bool encrypted : {false, true}) {
    SCOPED_TRACE(encrypted);
    const base::FilePath path =
        encrypted ? WriteEncrypted("once", "{}") : WritePlain("once", "{}");
    StartupParameters read;
    ASSERT_TRUE(read.ReadParameterFile(path, encrypted));
    LogCapture log;
    EXPECT_FALSE(read.ReadParameterFile(path, encrypted));
    EXPECT_TRUE(
        log.HasLineStartingWith("open param file failure! " + path.value()))
        << log.All();
  }
}

TEST_F(ParameterFileTest, FilesThatAreNotReadAreLeftAlone) {
  const base::FilePath target = WritePlain("target", "{}");
  const base::FilePath link = PathOf("link");
  ASSERT_EQ(0, symlink(target.value().c_str(), link.value().c_str()));
  const base::FilePath fifo = PathOf("fifo");
  ASSERT_EQ(0, mkfifo(fifo.value().c_str(), 0600));
  const base::FilePath folder = PathOf("folder");
  ASSERT_TRUE(base::CreateDirectory(folder));
  const base::FilePath too_large =
      WritePlain("large", std::string(1024 * 1024 + 1, ' '));

  for (const base::FilePath& path : {link, fifo, folder, too_large}) {
    SCOPED_TRACE(path.value());
    LogCapture log;
    StartupParameters read;
    EXPECT_FALSE(read.ReadParameterFile(path, false));
    EXPECT_TRUE(
        log.HasLineStartingWith("open param file failure! " + path.value()))
        << log.All();
    struct stat info = {};
    EXPECT_EQ(0, lstat(path.value().c_str(), &info));
  }
  EXPECT_TRUE(base::PathExists(target));
}

// A start that ends before reading its parameters (another instance runs)
// still takes the file off the disk, and only a file it could have read.
TEST_F(ParameterFileTest, ADiscardedParameterFileIsDeletedUnread) {
  const base::FilePath own = WritePlain("discarded", kFullJson);
  StartupParameters::DiscardParameterFile(base::CommandLine(
      std::vector<std::string>{"brivantel", "-path=" + own.value()}));
  EXPECT_FALSE(base::PathExists(own));

  const base::FilePath target = WritePlain("kept", "{}");
  const base::FilePath link = PathOf("discard-link");
  ASSERT_EQ(0, symlink(target.value().c_str(), link.value().c_str()));
  StartupParameters::DiscardParameterFile(base::CommandLine(
      std::vector<std::string>{"brivantel", "-path=" + link.value()}));
  struct stat info = {};
  EXPECT_EQ(0, lstat(link.value().c_str(), &info));
  EXPECT_TRUE(base::PathExists(target));
  // Without the switch no file is looked at.
  StartupParameters::DiscardParameterFile(base::CommandLine(
      std::vector<std::string>{"brivantel", "-a=" + target.value()}));
  EXPECT_TRUE(base::PathExists(target));
}

struct LoadCase {
  const char* name;
  const char* path_switch;
  std::vector<std::string> switches;
  // Whether the file on disk is encrypted.
  bool encrypted;
};

TEST_F(ParameterFileTest, ChoosesTheFormFromTheCommandLine) {
  const char kAccountJson[] = R"({"base":{"account":"from-file"}})";
  const auto from_file = [](StartupParameters* p) { p->account = "from-file"; };
  const LoadCase kCases[] = {
      {"path without encrypt reads plain", "-path=", {}, false},
      {"encrypt 1 decrypts", "-path=", {"-encrypt=1"}, true},
      {"encrypt 2 reads plain", "-path=", {"-encrypt=2"}, false},
      {"upper-case names", "-PATH=", {"-Encrypt=1"}, true},
      {"other switches are ignored",
       "--path=",
       {"-j=conf", "-aoid=7", "-a=switch", "-rid=5"},
       false},
  };
  int index = 0;
  for (const LoadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string name = "load" + std::to_string(index++);
    const base::FilePath path = c.encrypted ? WriteEncrypted(name, kAccountJson)
                                            : WritePlain(name, kAccountJson);
    std::vector<std::string> argv = {"brivantel", c.path_switch + path.value()};
    argv.insert(argv.end(), c.switches.begin(), c.switches.end());
    StartupParameters read;
    EXPECT_TRUE(read.LoadStartupParameters(base::CommandLine(argv)));
    StartupParameters expected;
    from_file(&expected);
    EXPECT_EQ(expected, read);
    EXPECT_FALSE(base::PathExists(path));
  }
}

TEST_F(ParameterFileTest, WithoutPathTheSwitchesAreRead) {
  StartupParameters read;
  EXPECT_TRUE(
      read.LoadStartupParameters(base::CommandLine(std::vector<std::string>{
          "brivantel", "-j=@#$%x@#$%", "-aoid=1", "-a=b"})));
  EXPECT_EQ("x", read.conf_json);
  EXPECT_EQ("b", read.account);
  LogCapture log;
  EXPECT_FALSE(read.LoadStartupParameters(
      base::CommandLine(std::vector<std::string>{"brivantel", "-aoid=1"})));
  EXPECT_TRUE(log.HasLineStartingWith("error conf json!")) << log.All();
}

}  // namespace
}  // namespace conf
