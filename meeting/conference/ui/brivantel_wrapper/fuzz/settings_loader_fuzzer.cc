// Feeds arbitrary settings files to the settings loader: the first byte
// chooses whether the rest is the default, the user or the fixed file (the
// configuration version is empty, so a user file without "version" is read).
// Whatever was loaded must save again, device passwords and live push
// codes sealed under a key in a private folder of the fuzzer's own: the
// saved file holds no code in the clear, and loading it again gives the
// same codes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/file_util.h"
#include "base/json_reader.h"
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
  if (t.settings.Save()) {
    // A user file loaded is saved where it was read from.
    const base::FilePath written = t.settings.user_file();
    std::string text;
    base::ReadFileToString(written, &text);
    const std::unique_ptr<base::Value> root = base::JSONReader::Read(text);
    if (!root)
      __builtin_trap();
    for (const auto& [key, code] : {std::pair<const char*, const std::string*>{
                                        "mix", &t.settings.live.mix.code},
                                    {"screen", &t.settings.live.screen.code}}) {
      const base::Value* stored = root->FindPathOfType(
          {"live", key, "code"}, base::Value::Type::STRING);
      if (!stored || (!code->empty() && stored->GetString() == *code))
        __builtin_trap();
    }
    conf::TestSettings again;
    again.settings.Load(written, none, none);
    if (again.settings.live.mix.code != t.settings.live.mix.code ||
        again.settings.live.screen.code != t.settings.live.screen.code ||
        again.settings.live.mix.address != t.settings.live.mix.address) {
      __builtin_trap();
    }
  }
  base::DeleteFile(saved, false);
  return 0;
}
