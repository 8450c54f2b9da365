// The hand-off to the upgrader program: the client never replaces itself.
// The upgrader runs from a copy outside the program folder (which it is
// about to replace), learns what to install from an information file and
// starts the client again into the same conference from an encrypted
// parameter file. Both files (the room's password and token, the proxy's
// password) are in a folder of their own that only the user may enter; a
// hand-off that fails takes the folder away again.
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <utility>

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "base/command_line.h"
#include "base/file_path.h"
#include "base/file_util.h"
#include "base/rand_util.h"
#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_startup_proxy.h"
#include "meeting/upgradeclient/upgrade_info.h"

namespace conf {

namespace {

// The longest path the hand-off writes or copies to.
constexpr size_t kMaxPathLength = 260;

bool IsAcceptedPath(const base::FilePath& path) {
  return !path.empty() && !path.ReferencesParent() &&
         path.value().size() < kMaxPathLength;
}

// The system's temporary folder, else the data center's own.
base::FilePath HandOffFolder(const ConfFolders* folders) {
  base::FilePath folder;
  if (base::GetTempDir(&folder) && !folder.empty())
    return folder;
  return folders ? folders->GetTempDir() : base::FilePath();
}

// A new folder that only the user may enter, in the temporary folder;
// empty when none could be made.
base::FilePath MakeHandOffFolder(const ConfFolders* folders) {
  const base::FilePath parent = HandOffFolder(folders);
  if (parent.empty())
    return base::FilePath();
  std::string name = parent.AppendASCII("brv_upgrade_XXXXXX").value();
  if (name.size() >= kMaxPathLength || !mkdtemp(name.data()))
    return base::FilePath();
  return base::FilePath(name);
}

// Deletes the hand-off folder with what it holds unless the upgrader took
// it.
class HandOffFolderGuard {
 public:
  explicit HandOffFolderGuard(base::FilePath folder)
      : folder_(std::move(folder)) {}
  HandOffFolderGuard(const HandOffFolderGuard&) = delete;
  HandOffFolderGuard& operator=(const HandOffFolderGuard&) = delete;
  ~HandOffFolderGuard() {
    if (!folder_.empty())
      base::DeleteFile(folder_, true);
  }
  void Release() { folder_ = base::FilePath(); }

 private:
  base::FilePath folder_;
};

// "<prefix><random 64-bit number>" in `folder`.
base::FilePath FreshFileIn(const base::FilePath& folder, const char* prefix) {
  return folder.AppendASCII(prefix + std::to_string(base::RandUint64()));
}

// Replaces `target` with a byte copy of `source`, writable and runnable by
// its owner only: the copy is the program that runs next.
bool CopyUpgrader(const base::FilePath& source, const base::FilePath& target) {
  if (!IsAcceptedPath(source) || !IsAcceptedPath(target) ||
      !base::PathExists(source) || base::DirectoryExists(source)) {
    return false;
  }
  base::DeleteFile(target, false);
  if (!base::CopyFile(source, target))
    return false;
  return chmod(target.value().c_str(), S_IRWXU) == 0;
}

}  // namespace

bool ConfControlCenter::LaunchUpgrader(const std::string& product_id,
                                       const std::string& build_version,
                                       const std::string& download_info) {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  const ConfFolders* folders = center ? center->folders() : nullptr;
  const StartupParameters* parameters = center ? center->parameters() : nullptr;
  if (!folders || !parameters) {
    BRIVANTEL_LOG(LOG_ERROR) << "copy upgrade exe file failure!";
    return false;
  }

  // The copy's path, in an owner-only folder of its own.
  const base::FilePath upgrader = folders->GetUpgradeDir();
  if (!CopyUpgrader(folders->GetUpgraderPath(), upgrader)) {
    BRIVANTEL_LOG(LOG_ERROR) << "copy upgrade exe file failure!";
    return false;
  }

  upgrade::UpgradeInfo info;
  info.set_product_id(product_id);
  info.set_build_version(build_version);
  info.set_upgrade_root_path(folders->root().value());

  // The parameters carry the room's password and token: encrypted, and
  // readable by the owner only.
  const base::FilePath folder = MakeHandOffFolder(folders);
  if (folder.empty()) {
    BRIVANTEL_LOG(LOG_ERROR) << "to conf exe param file error!";
    return false;
  }
  HandOffFolderGuard guard(folder);
  const base::FilePath relaunch_file = FreshFileIn(folder, "lp_");
  if (!IsAcceptedPath(relaunch_file) ||
      !parameters->WriteEncryptedParameterJson(relaunch_file)) {
    BRIVANTEL_LOG(LOG_ERROR) << "to conf exe param file error!";
    return false;
  }
  base::CommandLine relaunch(base::CommandLine::NO_PROGRAM);
  relaunch.AppendArg("-path=" + relaunch_file.value());
  relaunch.AppendArg("-encrypt=1");
  info.set_request_file_path(
      QCoreApplication::applicationFilePath().toStdString());
  info.set_request_file_param(relaunch.GetArgumentsString());

  info.ParseDownloadInfo(download_info);
  if (parameters->proxy_type != 0)
    info.set_proxy(StartupProxyOptions(*parameters));

  const base::FilePath info_file = FreshFileIn(folder, "ui_");
  if (!IsAcceptedPath(info_file) || !info.SaveToFile(info_file)) {
    BRIVANTEL_LOG(LOG_ERROR) << "to upgrade info json file error!";
    return false;
  }

  const QStringList arguments = {
      QString::fromStdString("-path=" + info_file.value()),
      QStringLiteral("-encrypt=0"), QStringLiteral("-silent=0"),
      QString::fromStdString("-language=" + parameters->language)};
  BRIVANTEL_LOG(LOG_INFO) << "start upgrade client param: "
                          << arguments.join(' ').toStdString();
  // The client does not wait for the upgrader: it is nobody's child once
  // started.
  if (!QProcess::startDetached(QString::fromStdString(upgrader.value()),
                               arguments)) {
    BRIVANTEL_LOG(LOG_ERROR) << "launch upgrade exe failure!";
    return false;
  }
  // The upgrader reads the information file and the restarted client the
  // parameter file, which it deletes.
  guard.Release();
  return true;
}

}  // namespace conf
