// The download information comes from the upgrade server: any text either
// fills the record's fields from a JSON object or leaves them as they were,
// and what the record writes back parses again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/logging.h"
#include "core/jbase/json_document.h"
#include "meeting/upgradeclient/upgrade_info.h"

namespace {

bool Quiet(logging::LogSeverity, const char*, int, size_t, const std::string&) {
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  logging::SetLogMessageHandler(&Quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  upgrade::UpgradeInfo info;
  info.ParseDownloadInfo(
      std::string(reinterpret_cast<const char*>(data), size));
  base::JsonDocument back =
      base::JsonDocument::FromString(info.DownloadInfoToJson());
  if (!back.root() ||
      back.GetInt("package_type", ~info.download_info().package_type) !=
          info.download_info().package_type) {
    __builtin_trap();
  }
  return 0;
}
