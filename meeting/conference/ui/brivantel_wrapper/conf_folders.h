// Where the program's and the user's files are. The program's files are
// found from one root, the parent of the folder that holds the executable
// (bin/): conf/ for the configuration files, resources/ for themes and
// texts. The user's files are in two folders, one for configuration
// (settings, the file-share task file) and one for data (snapshots,
// recordings, downloads), chosen from the start-up parameters and the
// program's conference_config.json, and created on demand.
//
// Lives on the UI thread with the data center that holds it.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_FOLDERS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_FOLDERS_H_

#include <cstdint>
#include <optional>
#include <string>

#include "base/file_path.h"
#include "base/time.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_file_names.h"

namespace conf {

class StartupParameters;

// What conf/conference_config.json says.
struct ConfConferenceConfig {
  std::string version;
  // 0: the user folders are under the program's root; otherwise under the
  // desktop's configuration (or, for data, documents) location.
  int config_type = 0;
  int data_type = 1;
  std::string product_id;
  std::string product_version;
  std::string product_build_version;
};

// The room as file names name it.
struct ConfRoomName {
  std::string name;
  uint32_t id = 0;
};

class ConfFolders {
 public:
  explicit ConfFolders(base::FilePath root);

  // The parent of the running executable's folder; empty when unknown.
  static base::FilePath RootOfExecutable();

  const base::FilePath& root() const { return root_; }
  base::FilePath program_config_dir() const;
  base::FilePath resources_dir() const;
  base::FilePath developer_file() const;
  base::FilePath conference_config_file() const;
  base::FilePath default_settings_file() const;
  base::FilePath fixed_settings_file() const;
  // Under the user configuration folder.
  base::FilePath user_settings_file() const;

  // Reads conf/conference_config.json; a missing or malformed file changes
  // nothing.
  void LoadConferenceConfig();
  const ConfConferenceConfig& config() const { return config_; }

  // Choose and create the user folders: the start-up parameter's path when
  // given, then the configured type, then the other type; each failure is
  // logged. The folder is <base>/brivantel/<account> ("guest" without an
  // organisation). The last folder tried is kept either way.
  bool CreateUserConfigDir(const StartupParameters& parameters);
  bool CreateUserDataDir(const StartupParameters& parameters);
  const base::FilePath& user_config_dir() const { return user_config_dir_; }
  const base::FilePath& user_data_dir() const { return user_data_dir_; }

  // The folders of the windows, each created: the one the settings name
  // (|configured|) when not empty, else the default under the user data
  // folder. Empty when it cannot be created.
  base::FilePath GetVideoSnapshotDir(const base::FilePath& configured) const;
  base::FilePath GetScreenSnapshotDir(const base::FilePath& configured) const;
  base::FilePath GetRecordDir(const base::FilePath& configured) const;
  base::FilePath GetFileShareDir(const base::FilePath& configured) const;
  base::FilePath GetTempDir() const;
  // A new file path (a fresh GUID as its name) in the virtual-camera folder.
  base::FilePath GetVirtualCameraFileDir(
      const base::FilePath& configured) const;
  // The record or file-share folder's sub-folder for the local date of
  // |time| ("2024-01-02"), created.
  base::FilePath GetRecordDateDir(const base::FilePath& configured,
                                  base::Time time) const;
  base::FilePath GetFileShareDateDir(const base::FilePath& configured,
                                     base::Time time) const;

  // "<date folder>/<date time>_<room>[_<name>]" (with |extension| when
  // |as_file|; a folder is created). A taken name gets the lowest free
  // " (n)", n up to 100, before its extension; empty when none is free.
  // The room's and the caller's texts become safe file-name components.
  base::FilePath MakeRecordFileName(const base::FilePath& configured,
                                    const std::string& name,
                                    const std::string& extension,
                                    bool as_file,
                                    const std::optional<ConfRoomName>& room,
                                    base::Time now) const;
  // "<file-share date folder>/<room>(<id>)/<file name>", the folder
  // created; the shared file's name (the sharer's own path) becomes its
  // last component. A taken name gets the lowest free " (n)".
  base::FilePath MakeFileShareSavePath(const base::FilePath& configured,
                                       const std::string& file_name,
                                       const std::optional<ConfRoomName>& room,
                                       base::Time now) const;

  base::FilePath GetUpgraderPath() const;
  // Where the upgrader is copied before it runs, in an owner-only folder;
  // empty when that folder cannot be created.
  base::FilePath GetUpgradeDir() const;

 private:
  enum class UserFolder { kConfig, kData };
  bool CreateUserDir(UserFolder which, const StartupParameters& parameters);
  base::FilePath DataSubDir(const base::FilePath& configured,
                            const char* default_name) const;

  const base::FilePath root_;
  ConfConferenceConfig config_;
  base::FilePath user_config_dir_;
  base::FilePath user_data_dir_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_FOLDERS_H_
