// The upgrade information record: which product and build the upgrader
// installs, where it downloads the package and how it checks it, which
// folder it upgrades, which program it starts again afterwards with which
// arguments, and which proxy it uses. The client fills one record and saves
// it as a JSON file whose path it hands to the upgrader; the upgrader reads
// the same file, so its form binds both programs.
//
// The file carries the proxy password in clear for the upgrader, so it is
// written readable by its owner only. A plain value; no thread of its own.
#ifndef MEETING_UPGRADECLIENT_UPGRADE_INFO_H_
#define MEETING_UPGRADECLIENT_UPGRADE_INFO_H_

#include <cstdint>
#include <string>

#include "base/file_path.h"
#include "core/aio/engine_options.h"

namespace upgrade {

// Where and how to download the package, as the upgrade answer gives it.
struct DownloadInfo {
  int32_t package_type = 0;
  std::string download_url;
  // Passed through unchanged to the upgrader.
  std::string md5_check;
};

class UpgradeInfo {
 public:
  UpgradeInfo();
  UpgradeInfo(const UpgradeInfo&);
  UpgradeInfo& operator=(const UpgradeInfo&);
  virtual ~UpgradeInfo();

  void set_product_id(const std::string& id) { product_id_ = id; }
  void set_build_version(const std::string& v) { build_version_ = v; }
  void set_download_info(const DownloadInfo& info) { download_info_ = info; }
  void set_upgrade_root_path(const std::string& p) { upgrade_root_path_ = p; }
  void set_request_file_path(const std::string& p) { request_file_path_ = p; }
  void set_request_file_param(const std::string& p) { request_file_param_ = p; }
  // Only a proxy of a type other than 0 is written to the file.
  void set_proxy(const common::ProxyOptions& proxy) { proxy_ = proxy; }

  const std::string& product_id() const { return product_id_; }
  const std::string& build_version() const { return build_version_; }
  const DownloadInfo& download_info() const { return download_info_; }
  const std::string& upgrade_root_path() const { return upgrade_root_path_; }
  const std::string& request_file_path() const { return request_file_path_; }
  const std::string& request_file_param() const { return request_file_param_; }
  const common::ProxyOptions& proxy() const { return proxy_; }

  // Takes "package_type" (an integer), "download_url" and "md5_check"
  // (strings) from a JSON object; a member that is missing or of another
  // type keeps its field. Text that is not a JSON object changes nothing
  // and is logged.
  void ParseDownloadInfo(const std::string& text);
  // The download information as a compact JSON object.
  std::string DownloadInfoToJson() const;
  // Replaces `path` with the record's JSON form, owner-only; false (and the
  // old file untouched) when it cannot be written.
  bool SaveToFile(const base::FilePath& path) const;

 private:
  std::string product_id_;
  std::string build_version_;
  DownloadInfo download_info_;
  std::string upgrade_root_path_;
  std::string request_file_path_;
  std::string request_file_param_;
  common::ProxyOptions proxy_;
};

}  // namespace upgrade

#endif  // MEETING_UPGRADECLIENT_UPGRADE_INFO_H_
