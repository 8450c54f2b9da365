// Feeds arbitrary settings files to the settings loader: the first byte
// chooses whether the rest is the default, the user or the fixed file (the
// configuration version is empty, so a user file without "version" is read).
// Whatever was loaded must save again, device passwords sealed under a key
// in a private folder of the fuzzer's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/file_util.h"
#include "base/logging.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/settings_test_data_center.h"

namespace {

const base::FilePath& Folder() {
  static const base::FilePath* folder = [] {
    auto* path = new base::FilePath;
    base::CreateNewTempDirectory("settings_loader_fuzzer", path);
    setenv("XDG_DATA_HOME", path->Append("data_home").value().c_str(), 1);
    logging::SetMinLogLevel(logging::LOG_FATAL);
    return path;
  }();
  return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  const base::FilePath input = Folder().Append("input.json");
  base::WriteFile(
      input,
      base::StringPiece(reinterpret_cast<const char*>(data) + 1, size - 1));
  const base::FilePath none;
  const base::FilePath saved = Folder().Append("user_config.json");
  conf::TestSettings t;
  switch (data[0] % 3) {
    case 0:
      t.settings.Load(saved, input, none);
      break;
    case 1:
      t.settings.Load(input, none, none);
      break;
    default:
      t.settings.Load(saved, none, input);
      break;
  }
  t.settings.Save();
  base::DeleteFile(saved, false);
  return 0;
}
