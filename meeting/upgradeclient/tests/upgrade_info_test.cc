#include "meeting/upgradeclient/upgrade_info.h"

#include <sys/stat.h>

#include <string>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "core/jbase/json_document.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/include/tests/log_capture.h"

namespace upgrade {
namespace {

constexpr char kInvalid[] = "invalid download info json string failure!";

DownloadInfo Filled() {
  DownloadInfo info;
  info.package_type = 7;
  info.download_url = "https://packages.example/brivantel-7.2.pkg";
  info.md5_check = "0123456789abcdef0123456789abcdef";
  return info;
}

class UpgradeInfoFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    path_ = dir_.GetPath().AppendASCII("upgrade_info.json");
  }
  base::JsonDocument Saved(const UpgradeInfo& info) {
    EXPECT_TRUE(info.SaveToFile(path_));
    return base::JsonDocument::FromFile(path_);
  }

  base::ScopedTempDir dir_;
  base::FilePath path_;
};

TEST_F(UpgradeInfoFileTest, EveryKeyIsWrittenAndTheProxyOnlyWithAType) {
  struct Case {
    const char* name;
    int32_t proxy_type;
    bool has_proxy;
  } kCases[] = {
      {"no proxy", 0, false},
      {"socks proxy", 2, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    UpgradeInfo info;
    info.set_product_id("brivantel");
    info.set_build_version("7.2.0.118");
    info.set_download_info(Filled());
    info.set_upgrade_root_path("/opt/brivantel");
    info.set_request_file_path("/opt/brivantel/bin/brivantel");
    info.set_request_file_param("-path=/run/user/1/p.json -encrypt=1");
    common::ProxyOptions proxy;
    proxy.kind = c.proxy_type;
    proxy.port = 65535;
    proxy.host = "proxy.example";
    proxy.user = "pat";
    proxy.password = "pw";
    info.set_proxy(proxy);
    base::JsonDocument saved = Saved(info);
    ASSERT_NE(saved.root(), nullptr);
    EXPECT_EQ(saved.GetString("product_id", "-"), "brivantel");
    EXPECT_EQ(saved.GetString("build_version", "-"), "7.2.0.118");
    EXPECT_EQ(saved.GetString("upgrade_root_path", "-"), "/opt/brivantel");
    EXPECT_EQ(saved.GetString("request_file_path", "-"),
              "/opt/brivantel/bin/brivantel");
    EXPECT_EQ(saved.GetString("request_file_param", "-"),
              "-path=/run/user/1/p.json -encrypt=1");
    const base::Value* proxy_value = saved.root()->FindKey("proxy");
    EXPECT_EQ(proxy_value != nullptr, c.has_proxy);
    if (c.has_proxy) {
      EXPECT_EQ(saved.GetIntAtPath({"proxy", "type"}, -1), 2);
      EXPECT_EQ(saved.GetIntAtPath({"proxy", "port"}, -1), 65535);
      EXPECT_EQ(saved.GetStringAtPath({"proxy", "address"}, "-"),
                "proxy.example");
      EXPECT_EQ(saved.GetStringAtPath({"proxy", "user"}, "-"), "pat");
      EXPECT_EQ(saved.GetStringAtPath({"proxy", "password"}, "-"), "pw");
    }
    // The download information is a JSON text inside a string member.
    const base::Value* nested = saved.root()->FindKey("download_info");
    ASSERT_NE(nested, nullptr);
    ASSERT_TRUE(nested->is_string());
    UpgradeInfo back;
    back.ParseDownloadInfo(nested->GetString());
    EXPECT_EQ(back.download_info().package_type, 7);
    EXPECT_EQ(back.download_info().download_url, Filled().download_url);
    EXPECT_EQ(back.download_info().md5_check, Filled().md5_check);
  }
}

TEST_F(UpgradeInfoFileTest, AnEmptyRecordWritesEmptyStringsOwnerOnly) {
  // A file of the old permissions is replaced, not rewritten in place.
  ASSERT_TRUE(base::WriteFile(path_, "old"));
  chmod(path_.value().c_str(), 0644);
  UpgradeInfo info;
  base::JsonDocument saved = Saved(info);
  for (const char* key : {"product_id", "build_version", "upgrade_root_path",
                          "request_file_path", "request_file_param"}) {
    EXPECT_EQ(saved.GetString(key, "missing"), "") << key;
  }
  EXPECT_EQ(saved.root()->FindKey("proxy"), nullptr);
  base::JsonDocument nested =
      base::JsonDocument::FromString(saved.GetString("download_info", ""));
  EXPECT_EQ(nested.GetInt("package_type", -1), 0);
  EXPECT_EQ(nested.GetString("download_url", "-"), "");
  EXPECT_EQ(nested.GetString("md5_check", "-"), "");
  struct stat st = {};
  ASSERT_EQ(stat(path_.value().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(UpgradeInfoFileTest, AFolderThatIsMissingFailsTheSave) {
  UpgradeInfo info;
  EXPECT_FALSE(info.SaveToFile(
      dir_.GetPath().AppendASCII("gone").AppendASCII("u.json")));
}

TEST(UpgradeInfoParseTest,
     MembersOfTheWrongTypeOrTextsThatAreNoObjectKeepTheFields) {
  struct Case {
    const char* name;
    const char* text;
    DownloadInfo expected;
    bool logged;
  } kCases[] = {
      {"empty object", "{}", Filled(), false},
      {"string package type",
       R"({"package_type":"3","download_url":"u2","md5_check":"m2"})",
       {7, "u2", "m2"},
       false},
      {"fraction package type", R"({"package_type":1.5})", Filled(), false},
      {"all three",
       R"({"package_type":2,"download_url":"u","md5_check":"m"})",
       {2, "u", "m"},
       false},
      {"numbers for the texts", R"({"download_url":1,"md5_check":[]})",
       Filled(), false},
      {"unknown members ignored",
       R"({"size":5,"package_type":4})",
       {4, Filled().download_url, Filled().md5_check},
       false},
      {"not JSON", "package_type=2", Filled(), true},
      {"array at the top", R"([{"package_type":2}])", Filled(), true},
      {"empty text", "", Filled(), true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    UpgradeInfo info;
    info.set_download_info(Filled());
    conf::LogCapture log;
    info.ParseDownloadInfo(c.text);
    EXPECT_EQ(info.download_info().package_type, c.expected.package_type);
    EXPECT_EQ(info.download_info().download_url, c.expected.download_url);
    EXPECT_EQ(info.download_info().md5_check, c.expected.md5_check);
    EXPECT_EQ(log.All().find(kInvalid) != std::string::npos, c.logged);
  }
}

TEST(UpgradeInfoParseTest, DownloadInfoToJsonParsesBack) {
  UpgradeInfo info;
  info.set_download_info({-3, "u \"quoted\"", "\xe6\x97\xa5"});
  base::JsonDocument doc =
      base::JsonDocument::FromString(info.DownloadInfoToJson());
  EXPECT_EQ(doc.GetInt("package_type", 0), -3);
  EXPECT_EQ(doc.GetString("download_url", ""), "u \"quoted\"");
  EXPECT_EQ(doc.GetString("md5_check", ""), "\xe6\x97\xa5");
}

}  // namespace
}  // namespace upgrade
