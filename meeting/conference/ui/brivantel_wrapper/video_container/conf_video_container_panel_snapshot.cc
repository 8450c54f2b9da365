// Snapshots of the area's videos into the snapshot folder, and the tip that
// offers to open the folder afterwards; or into the temporary folder, from
// where the whiteboard opens them as a new document that the room shares.
#include <QDir>
#include <QFileInfo>

#include "base/bind.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_open_folder_tip_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"
#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"

namespace conf {
namespace {

constexpr int kSnapshotToastMilliseconds = 3000;
// The engine's answer for a request it cannot carry out.
constexpr int kSnapshotRefused = -2000;
constexpr char kSnapshotFailure[] =
    QT_TRANSLATE_NOOP("QObject", "Video screenshot failure! %1(Error code %2)");
constexpr char kSendFailure[] = QT_TRANSLATE_NOOP(
    "QObject",
    "Video screenshot send to whiteboard failure! %1(Error code %2)");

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
  TakeVideoSnapshot(frame_index, account, device, false);
}

void ConfVideoContainerPanel::OnVideoSnapshotToWhiteboard(
    int frame_index,
    const std::string& account,
    vv::DeviceIdentity device) {
  TakeVideoSnapshot(frame_index, account, device, true);
}

void ConfVideoContainerPanel::TakeVideoSnapshot(int frame_index,
                                                const std::string& account,
                                                vv::DeviceIdentity device,
                                                bool to_whiteboard) {
  if (frame_index != frame_index_)
    return;
  ConfVideoWindowContainer* cell = FindVideoWindow(account, device.value);
  ConfDataCenter* data_center = ConfDataCenter::GetInstance(false);
  if (!cell || !data_center)
    return;
  // A picture for the whiteboard is only passed on: the user's temporary
  // folder holds it.
  const base::FilePath folder = to_whiteboard
                                    ? data_center->GetTempDir()
                                    : data_center->GetVideoSnapshotDir();
  const base::FilePath path =
      folder.Append(data_center->MakeSnapshotFileName(account));
  int result = kSnapshotRefused;
  if (!folder.empty() && IsFileInFolder(path, folder)) {
    result = cell->TakePhoto(
        path,
        base::BindRepeating(&ConfVideoContainerPanel::OnVideoSnapshotFinished,
                            weak_factory_.GetWeakPtr(), to_whiteboard));
  }
  if (result != 0) {
    ShowToast(
        ErrorCodeText(to_whiteboard ? kSendFailure : kSnapshotFailure, result),
        this, kSnapshotToastMilliseconds);
  }
}

void ConfVideoContainerPanel::OnVideoSnapshotFinished(
    bool to_whiteboard,
    int error,
    const base::FilePath& path) {
  if (to_whiteboard) {
    // The whiteboard opens the picture as a new document, which the room
    // then shares; its answer is the whiteboard's error code.
    if (error == 0)
      error = OpenWhiteboardDocument(path.value());
    if (error != 0) {
      ShowToast(ErrorCodeText(kSendFailure, error), this,
                kSnapshotToastMilliseconds);
    }
    return;
  }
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
