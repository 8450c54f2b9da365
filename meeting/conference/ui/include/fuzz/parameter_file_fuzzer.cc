// Feeds arbitrary parameter files to the file reader: the first byte
// chooses plain or encrypted, the rest is the file. The encrypted half runs
// under a key of its own; inputs that decrypt under it reach the JSON
// reader through the same path as a launcher's file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/base64.h"
#include "base/file_util.h"
#include "base/logging.h"
#include "meeting/conference/ui/include/installation_secrets.h"
#include "meeting/conference/ui/include/startup_parameters.h"

namespace {

base::FilePath& Folder() {
  static base::FilePath* folder = [] {
    auto* path = new base::FilePath;
    base::CreateNewTempDirectory("parameter_file_fuzzer", path);
    const base::FilePath installation = path->Append("installation.json");
    base::WriteFile(installation, "{\"startup\":{\"parameter_file_key\":\"" +
                                      base::Base64Encode(std::string(32, 'k')) +
                                      "\"},\"media\":{\"stream_cipher_iv\":\"" +
                                      base::Base64Encode(std::string(16, 'v')) +
                                      "\"}}");
    chmod(installation.value().c_str(), 0600);
    conf::LoadInstallationSecrets(installation);
    return path;
  }();
  return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    logging::SetMinLogLevel(logging::LOG_FATAL);
    return true;
  }();
  (void)quiet;
  if (size == 0)
    return 0;
  const base::FilePath path = Folder().Append("parameters");
  base::WriteFile(path, base::StringPiece(
                            reinterpret_cast<const char*>(data) + 1, size - 1));
  conf::StartupParameters parameters;
  parameters.ReadParameterFile(path, data[0] & 1);
  return 0;
}
