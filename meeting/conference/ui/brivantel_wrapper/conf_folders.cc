#include "meeting/conference/ui/brivantel_wrapper/conf_folders.h"

#include <errno.h>
#include <sys/stat.h>

#include <QStandardPaths>
#include <QString>
#include <QUuid>

#include "base/file_util.h"
#include "base/path_service.h"
#include "core/jbase/json_document.h"
#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_file_names.h"
#include "meeting/conference/ui/include/startup_parameters.h"
#include "widgets/safe_file_name.h"

namespace conf {

namespace {

constexpr char kVendorFolder[] = "redovarovazod";
constexpr char kProductFolder[] = "brivantel";

// The first location Qt names for |type|, empty when it names none.
base::FilePath StandardLocation(QStandardPaths::StandardLocation type) {
  const QStringList locations = QStandardPaths::standardLocations(type);
  if (locations.isEmpty() || locations.first().isEmpty())
    return base::FilePath();
  return base::FilePath(locations.first().toStdString());
}

// Creates |dir| with its parents; the error number on failure.
int CreateFolder(const base::FilePath& dir) {
  errno = 0;
  if (base::CreateDirectory(dir))
    return 0;
  return errno ? errno : EIO;
}

base::FilePath Created(const base::FilePath& dir) {
  return CreateFolder(dir) == 0 ? dir : base::FilePath();
}

}  // namespace

ConfFolders::ConfFolders(base::FilePath root) : root_(std::move(root)) {}

base::FilePath ConfFolders::RootOfExecutable() {
  base::FilePath exe_dir;
  if (!base::PathService::Get(base::DIR_EXE, &exe_dir) || exe_dir.empty())
    return base::FilePath();
  return exe_dir.DirName();
}

base::FilePath ConfFolders::program_config_dir() const {
  return root_.AppendASCII("conf");
}
base::FilePath ConfFolders::resources_dir() const {
  return root_.AppendASCII("resources");
}
base::FilePath ConfFolders::developer_file() const {
  return program_config_dir().AppendASCII("developer.json");
}
base::FilePath ConfFolders::conference_config_file() const {
  return program_config_dir().AppendASCII("conference_config.json");
}
base::FilePath ConfFolders::default_settings_file() const {
  return program_config_dir().AppendASCII("conference_default.json");
}
base::FilePath ConfFolders::fixed_settings_file() const {
  return program_config_dir().AppendASCII("conference_fixed.json");
}
base::FilePath ConfFolders::user_settings_file() const {
  return user_config_dir_.AppendASCII("user_config.json");
}

void ConfFolders::LoadConferenceConfig() {
  const base::JsonDocument document =
      base::JsonDocument::FromFile(conference_config_file());
  if (!document.root())
    return;
  config_.version = document.GetString("version", config_.version);
  config_.config_type =
      document.GetIntAtPath({"user_path", "config_type"}, config_.config_type);
  if (config_.config_type == -1)
    config_.config_type = 0;
  config_.data_type =
      document.GetIntAtPath({"user_path", "data_type"}, config_.data_type);
  if (config_.data_type == -1)
    config_.data_type = 1;
  config_.product_id = document.GetStringAtPath({"product", "id"}, "");
  config_.product_version =
      document.GetStringAtPath({"product", "version"}, "");
  config_.product_build_version =
      document.GetStringAtPath({"product", "build_version"}, "");
}

bool ConfFolders::CreateUserConfigDir(const StartupParameters& parameters) {
  return CreateUserDir(UserFolder::kConfig, parameters);
}

bool ConfFolders::CreateUserDataDir(const StartupParameters& parameters) {
  return CreateUserDir(UserFolder::kData, parameters);
}

bool ConfFolders::CreateUserDir(UserFolder which,
                                const StartupParameters& parameters) {
  const bool config = which == UserFolder::kConfig;
  const std::string& parameter =
      config ? parameters.user_config_path : parameters.user_data_path;
  const int type = config ? config_.config_type : config_.data_type;
  const QStandardPaths::StandardLocation location =
      config ? QStandardPaths::GenericConfigLocation
             : QStandardPaths::DocumentsLocation;
  const base::FilePath own = root_.AppendASCII(config ? "conf" : "data");
  const std::string account = parameters.account_org_id != 0
                                  ? MakeSafeFileName(parameters.account)
                                  : std::string("guest");

  // Attempts in order: the parameter's path, the configured type, the other
  // type.
  std::vector<base::FilePath> bases;
  if (!parameter.empty())
    bases.push_back(base::FilePath(parameter));
  for (int attempt_type : {type, type == 0 ? 1 : 0}) {
    base::FilePath base = own;
    if (attempt_type != 0) {
      const base::FilePath standard = StandardLocation(location);
      if (!standard.empty())
        base = standard.AppendASCII(kVendorFolder);
    }
    bases.push_back(base);
  }
  base::FilePath& member = config ? user_config_dir_ : user_data_dir_;
  for (const base::FilePath& base : bases) {
    member = base.AppendASCII(kProductFolder).Append(account);
    const int error = CreateFolder(member);
    if (error == 0)
      return true;
    BRIVANTEL_LOG(LOG_ERROR)
        << (config ? "create user config path failure! error = "
                   : "create user data path failure! error = ")
        << error << ", path = " << member.value();
  }
  return false;
}

base::FilePath ConfFolders::DataSubDir(const base::FilePath& configured,
                                       const char* default_name) const {
  return Created(configured.empty() ? user_data_dir_.AppendASCII(default_name)
                                    : configured);
}

base::FilePath ConfFolders::GetVideoSnapshotDir(
    const base::FilePath& configured) const {
  return DataSubDir(configured, "VideoSnapshot");
}
base::FilePath ConfFolders::GetScreenSnapshotDir(
    const base::FilePath& configured) const {
  return DataSubDir(configured, "ScreenSnapshot");
}
base::FilePath ConfFolders::GetRecordDir(
    const base::FilePath& configured) const {
  return DataSubDir(configured, "Record");
}
base::FilePath ConfFolders::GetFileShareDir(
    const base::FilePath& configured) const {
  return DataSubDir(configured, "FileShare");
}
base::FilePath ConfFolders::GetTempDir() const {
  return DataSubDir(base::FilePath(), "temp");
}

base::FilePath ConfFolders::GetVirtualCameraFileDir(
    const base::FilePath& configured) const {
  const base::FilePath dir = DataSubDir(configured, "VirtualCameraFile");
  if (dir.empty())
    return dir;
  return dir.AppendASCII(
      QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString());
}

base::FilePath ConfFolders::GetRecordDateDir(const base::FilePath& configured,
                                             base::Time time) const {
  const base::FilePath dir = GetRecordDir(configured);
  return dir.empty() ? dir : Created(dir.AppendASCII(LocalDateText(time)));
}

base::FilePath ConfFolders::GetFileShareDateDir(
    const base::FilePath& configured,
    base::Time time) const {
  const base::FilePath dir = GetFileShareDir(configured);
  return dir.empty() ? dir : Created(dir.AppendASCII(LocalDateText(time)));
}

base::FilePath ConfFolders::MakeRecordFileName(
    const base::FilePath& configured,
    const std::string& name,
    const std::string& extension,
    bool as_file,
    const std::optional<ConfRoomName>& room,
    base::Time now) const {
  const base::FilePath day = GetRecordDateDir(configured, now);
  if (day.empty())
    return day;
  // The room's name is the room owner's text: it is one safe component, and
  // so is the caller's name.
  std::string base_name =
      LocalDateTimeText(now) + "_" +
      (room ? MakeSafeFileName(room->name) : std::string("ConfRecord"));
  if (!name.empty())
    base_name += "_" + MakeSafeFileName(name);
  base::FilePath path = day.Append(base_name);
  if (as_file)
    return FirstFreePath(path.AddExtension(extension));
  path = FirstFreePath(path);
  return path.empty() ? path : Created(path);
}

base::FilePath ConfFolders::MakeFileShareSavePath(
    const base::FilePath& configured,
    const std::string& file_name,
    const std::optional<ConfRoomName>& room,
    base::Time now) const {
  const base::FilePath day = GetFileShareDateDir(configured, now);
  if (day.empty())
    return day;
  const std::string folder_name =
      room ? MakeSafeFileName(room->name + "(" + std::to_string(room->id) + ")")
           : std::string("FileShare");
  const base::FilePath folder = Created(day.Append(folder_name));
  if (folder.empty())
    return folder;
  return FirstFreePath(folder.Append(MakeSafeFileName(file_name)));
}

base::FilePath ConfFolders::GetUpgraderPath() const {
  return root_.AppendASCII("bin").AppendASCII("upgrade");
}

base::FilePath ConfFolders::GetUpgradeDir() const {
  base::FilePath base = StandardLocation(QStandardPaths::GenericConfigLocation);
  base = base.empty()
             ? root_.AppendASCII("temp").AppendASCII(kProductFolder)
             : base.AppendASCII(kVendorFolder).AppendASCII(kProductFolder);
  const base::FilePath folder =
      base.AppendASCII("upgrade").Append(MakeSafeFileName(config_.product_id));
  const int error = CreateFolder(folder);
  if (error != 0) {
    BRIVANTEL_LOG(LOG_ERROR)
        << "create user upgrade path failure! error = " << error
        << ", path = " << folder.value();
    return base::FilePath();
  }
  // The upgrader is run from here: nobody else may put a program in it.
  if (chmod(folder.value().c_str(), S_IRWXU) != 0)
    return base::FilePath();
  return folder.AppendASCII("upgrade");
}

}  // namespace conf
