/*
 * Converts the upgrade record to JSON and takes its download part back from JSON.
 * ParseDownloadInfo fills only the download fields; SaveToFile gathers all fields into one
 * document, embeds the result of DownloadInfoToJson, and passes the text to WriteOwnerOnly, which
 * replaces the target file. The key names are the contract with whatever reads the file, so
 * renaming one here changes the format.
 */
#include "meeting/upgradeclient/upgrade_info.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "base/file_util.h"
#include "base/values.h"
#include "core/jbase/json_document.h"
#include "core/jbase/logging_time.h"

namespace upgrade {
namespace {

#define UPGRADE_INFO_LOG(severity)                               \
  LOGGING_TIME(::logging::severity, loggingtime::ROTATION_DAILY, \
               "upgrade_info_")

// Writes `data` to a fresh owner-only file beside `path` and renames it
// over `path`, so that a reader sees the old file or the whole new one.
bool WriteOwnerOnly(const base::FilePath& path, const std::string& data) {
  base::FilePath temp;
  // The temporary file shares the target's folder because a rename replaces a file in one step
  // only within one file system.
  FILE* file = base::CreateAndOpenTemporaryFileInDir(path.DirName(), &temp);
  if (!file)
    return false;
  // Flushing here makes an error on buffered data, such as a full disk, show up before the old
  // file is replaced.
  const bool written =
      fwrite(data.data(), 1, data.size(), file) == data.size() &&
      fflush(file) == 0;
  // Kept out of the condition above so that the handle is closed even after a failed write.
  const bool closed = base::CloseFile(file);
  if (!written || !closed || !base::ReplaceFile(temp, path, nullptr)) {
    base::DeleteFile(temp, false);
    return false;
  }
  return true;
}

}  // namespace

UpgradeInfo::UpgradeInfo() = default;
UpgradeInfo::UpgradeInfo(const UpgradeInfo&) = default;
UpgradeInfo& UpgradeInfo::operator=(const UpgradeInfo&) = default;
UpgradeInfo::~UpgradeInfo() = default;

void UpgradeInfo::ParseDownloadInfo(const std::string& text) {
  base::JsonDocument document = base::JsonDocument::FromString(text);
  base::DictionaryValue* object = nullptr;
  // `object` points into `document`, so `document` has to live until the last field is copied.
  if (!document.root() || !document.root()->GetAsDictionary(&object)) {
    UPGRADE_INFO_LOG(LOG_ERROR) << "invalid download info json string failure!";
    return;
  }
  if (const base::Value* type = object->FindKey("package_type");
      type && type->is_int()) {
    download_info_.package_type = type->GetInt();
  }
  if (const base::Value* url = object->FindKey("download_url");
      url && url->is_string()) {
    download_info_.download_url = url->GetString();
  }
  if (const base::Value* md5 = object->FindKey("md5_check");
      md5 && md5->is_string()) {
    download_info_.md5_check = md5->GetString();
  }
}

// Uses the same three keys that ParseDownloadInfo reads, so its output can be parsed back; change
// them in both places.
std::string UpgradeInfo::DownloadInfoToJson() const {
  base::JsonDocument document;
  base::Value* root = document.root();
  root->SetKey("package_type", base::Value(download_info_.package_type));
  root->SetKey("download_url", base::Value(download_info_.download_url));
  root->SetKey("md5_check", base::Value(download_info_.md5_check));
  return document.ToString();
}

bool UpgradeInfo::SaveToFile(const base::FilePath& path) const {
  base::JsonDocument document;
  base::Value* root = document.root();
  root->SetKey("product_id", base::Value(product_id_));
  root->SetKey("build_version", base::Value(build_version_));
  // Stored as a string holding JSON, not as a nested object, so a reader has to parse this member
  // a second time.
  root->SetKey("download_info", base::Value(DownloadInfoToJson()));
  root->SetKey("upgrade_root_path", base::Value(upgrade_root_path_));
  root->SetKey("request_file_path", base::Value(request_file_path_));
  root->SetKey("request_file_param", base::Value(request_file_param_));
  if (proxy_.kind != 0) {
    base::Value proxy(base::Value::Type::DICTIONARY);
    proxy.SetKey("type", base::Value(proxy_.kind));
    proxy.SetKey("address", base::Value(proxy_.host));
    // Going through uint16_t keeps the port within 0 to 65535: a port held as -15536 is written as
    // 50000.
    proxy.SetKey(
        "port",
        base::Value(static_cast<int>(static_cast<uint16_t>(proxy_.port))));
    proxy.SetKey("user", base::Value(proxy_.user));
    proxy.SetKey("password", base::Value(proxy_.password));
    root->SetKey("proxy", std::move(proxy));
  }
  const std::string text = document.ToStyledString();
  return !text.empty() && WriteOwnerOnly(path, text);
}

}  // namespace upgrade
