// The settings saved over a key file and a user file the input chooses, then
// grown by the input past the loader's bound. The first byte chooses what
// stands in the key's place (a file of the rest's bytes, a FIFO, a folder, a
// link to a file of the rest's bytes, nothing, a link to a FIFO), in bit 3
// whether the user file holds the rest's bytes too and in bit 4 whether it
// is a FIFO instead; the second byte how long a second camera's name grows
// (0xFF: past the loader's bound). Nothing may wait on the key or the user
// file; whatever stood in their places and could not be used is kept under
// another name, never written over; the writer refuses just what the reader
// would refuse; and everything saved, device passwords too, loads again.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/file_util.h"
#include "base/logging.h"
#include "core/jbase/json_document.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/settings_test_data_center.h"

namespace {

const base::FilePath& Folder() {
  static const base::FilePath* folder = [] {
    auto* path = new base::FilePath;
    if (!base::CreateNewTempDirectory("settings_key_file_fuzzer", path))
      std::abort();
    setenv("XDG_DATA_HOME", path->Append("data_home").value().c_str(), 1);
    logging::SetMinLogLevel(logging::LOG_FATAL);
    return path;
  }();
  return *folder;
}

std::string Contents(const base::FilePath& path) {
  std::string text;
  base::ReadFileToString(path, &text);
  return text;
}

conf::ExternalDeviceEntry* AddCamera(conf::TestSettings* t,
                                     std::string name,
                                     const char* password) {
  conf::ExternalDeviceEntry* entry =
      t->data_center.NewExternalDevice(conf::EXTERNAL_DEVICE_NETWORK_CAMERA);
  entry->name = std::move(name);
  entry->password = password;
  entry->remembered = true;
  return entry;
}

// The last camera of `name` in `t`'s settings (a user file of the input's
// may hold others of the name before it), or null.
const conf::ExternalDeviceEntry* Camera(const conf::TestSettings& t,
                                        const std::string& name) {
  const auto& list = t.settings.external_device.device_list;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->name == name)
      return it->get();
  }
  return nullptr;
}

enum KeyKind { kFile, kFifo, kFolder, kLinkToFile, kMissing, kLinkToFifo };

// Puts `kind` in `key`'s place; `bytes` are a file's content.
void PlaceKey(const base::FilePath& key,
              KeyKind kind,
              const std::string& bytes) {
  const base::FilePath target = Folder().Append("elsewhere");
  switch (kind) {
    case kFile:
      base::WriteFile(key, bytes);
      break;
    case kFifo:
      mkfifo(key.value().c_str(), 0600);
      break;
    case kFolder:
      base::CreateDirectory(key);
      break;
    case kLinkToFile:
      base::WriteFile(target, bytes);
      symlink(target.value().c_str(), key.value().c_str());
      break;
    case kMissing:
      break;
    case kLinkToFifo:
      mkfifo(target.value().c_str(), 0600);
      symlink(target.value().c_str(), key.value().c_str());
      break;
  }
}

// What stands at `path`, as lstat sees it (0 for nothing).
mode_t TypeAt(const base::FilePath& path) {
  struct stat info = {};
  return lstat(path.value().c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  const KeyKind kind = static_cast<KeyKind>((data[0] & 7) % 6);
  const bool user_fifo = data[0] & 16;
  const bool user_bytes = !user_fifo && (data[0] & 8);
  // 0xFF makes the name just longer than the loader's bound (a save that
  // large takes seconds, so no other size crosses it); anything else up to
  // 254 KiB.
  const size_t grown = data[1] == 0xFF
                           ? conf::kMaxSettingsFileSize + 64 * size_t{1024}
                           : data[1] * size_t{1024};
  const std::string rest(reinterpret_cast<const char*>(data) + 2, size - 2);

  const base::FilePath& folder = Folder();
  const base::FilePath key_folder = folder.Append("data_home/brivantel");
  base::DeleteFile(folder.Append("data_home"), true);
  base::DeleteFile(folder.Append("elsewhere"), false);
  if (!base::CreateDirectory(key_folder))
    std::abort();
  const base::FilePath key = key_folder.Append("user_data.key");
  const base::FilePath key_aside(key.value() + ".unusable");
  PlaceKey(key, kind, rest);
  const mode_t key_type = TypeAt(key);
  const bool usable_key = kind == kFile && rest.size() == 32;

  const base::FilePath user = folder.Append("user_config.json");
  const base::FilePath user_aside(user.value() +
                                  conf::kUnreadableSettingsSuffix);
  base::DeleteFile(user, false);
  base::DeleteFile(user_aside, false);
  if (user_bytes)
    base::WriteFile(user, rest);
  if (user_fifo && mkfifo(user.value().c_str(), 0600) != 0)
    std::abort();
  const base::FilePath none;

  // An honest save: one camera with its password, over whatever was there.
  conf::TestSettings first;
  first.settings.Load(user, none, none);
  AddCamera(&first, "Gate", "correct horse");
  if (!first.settings.Save())
    std::abort();
  if (usable_key) {
    if (Contents(key) != rest || TypeAt(key_aside) != 0)
      std::abort();  // A usable key was replaced.
  } else if (kind != kMissing) {
    // Kept aside as it was, and a new owner-only key in its place.
    if (TypeAt(key_aside) != key_type)
      std::abort();
    if (key_type == S_IFREG && Contents(key_aside) != rest)
      std::abort();
  }
  struct stat key_info = {};
  if (lstat(key.value().c_str(), &key_info) != 0 ||
      !S_ISREG(key_info.st_mode) || key_info.st_size != 32 ||
      (!usable_key && (key_info.st_mode & 077) != 0)) {
    std::abort();
  }
  if (user_bytes) {
    const base::JsonDocument parsed = base::JsonDocument::FromString(rest);
    const bool readable = parsed.root() && parsed.root()->is_dict();
    // A refused user file is kept whole under another name.
    if (readable ? TypeAt(user_aside) != 0 : Contents(user_aside) != rest)
      std::abort();
  }
  if (user_fifo && (TypeAt(user_aside) != S_IFIFO || TypeAt(user) != S_IFREG))
    std::abort();  // The FIFO was not kept aside, or the save not made.
  const std::string saved = Contents(user);

  // Grown: saved only while the next load would read it.
  const std::string long_name(grown, 'n');
  AddCamera(&first, long_name, "battery staple");
  const bool grown_saved = first.settings.Save();
  const size_t bound = conf::kMaxSettingsFileSize;
  if (grown < bound && !grown_saved)
    std::abort();  // Refused what the reader takes.
  if (grown > bound && grown_saved)
    std::abort();  // Wrote what the reader refuses.
  if (!grown_saved && Contents(user) != saved)
    std::abort();  // A refused save changed the file.

  conf::TestSettings again;
  again.settings.Load(user, none, none);
  const conf::ExternalDeviceEntry* gate = Camera(again, "Gate");
  if (!gate || gate->password != "correct horse")
    std::abort();
  const conf::ExternalDeviceEntry* grown_camera = Camera(again, long_name);
  if (grown_saved != (grown_camera != nullptr))
    std::abort();
  if (grown_camera && grown_camera->password != "battery staple")
    std::abort();
  return 0;
}
