// Snapshots of the area's videos into the snapshot folder, and the tip that
// offers to open the folder afterwards.
#include <QDir>
#include <QFileInfo>

#include "base/bind.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_open_folder_tip_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"

namespace conf {
namespace {

constexpr int kSnapshotToastMilliseconds = 3000;
// The engine's answer for a request it cannot carry out.
constexpr int kSnapshotRefused = -2000;
constexpr char kSnapshotFailure[] =
    QT_TRANSLATE_NOOP("QObject", "Video screenshot failure! %1(Error code %2)");

// Whether `path` names a file right in `folder`, both taken as plain
// paths: the file's name comes from another participant.
bool IsFileInFolder(const base::FilePath& path, const base::FilePath& folder) {
  const QString file = QDir::cleanPath(QString::fromStdString(path.value()));
  const QString dir = QDir::cleanPath(QString::fromStdString(folder.value()));
  return !dir.isEmpty() && QFileInfo(file).fileName() != ".." &&
         QFileInfo(file).path() == dir;
}

}  // namespace

void ConfVideoContainerPanel::OnVideoSnapshotToFile(int frame_index,
                                                    const std::string& account,
                                                    vv::DeviceIdentity device) {
  if (frame_index != frame_index_)
    return;
  ConfVideoWindowContainer* cell = FindVideoWindow(account, device.value);
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  if (!cell || !data_center)
    return;
  const base::FilePath folder = data_center->GetVideoSnapshotDir();
  const base::FilePath path =
      folder.Append(data_center->MakeSnapshotFileName(account));
  int result = kSnapshotRefused;
  if (!folder.empty() && IsFileInFolder(path, folder)) {
    result = cell->TakePhoto(
        path,
        base::BindRepeating(&ConfVideoContainerPanel::OnVideoSnapshotFinished,
                            weak_factory_.GetWeakPtr(), false));
  }
  if (result != 0) {
    ShowToast(ErrorCodeText(kSnapshotFailure, result), this,
              kSnapshotToastMilliseconds);
  }
}

void ConfVideoContainerPanel::OnVideoSnapshotFinished(
    bool to_whiteboard,
    int error,
    const base::FilePath& /*path*/) {
  // Pictures for the whiteboard come with the conference whiteboard.
  if (to_whiteboard)
    return;
  if (error != 0) {
    ShowToast(ErrorCodeText(kSnapshotFailure, error), this,
              kSnapshotToastMilliseconds);
    return;
  }
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  if (!data_center)
    return;
  ConfOpenFolderTipDialog* tip = ConfOpenFolderTipDialog::GetInstance(
      ConfOpenFolderTipDialog::kVideoScreenshot);
  tip->folder = data_center->GetVideoSnapshotDir();
  tip->PopUp();
}

}  // namespace conf
