// The data center's part of the video tools: the snapshot and temporary
// folders and the screens a round tour may run on.
#include <algorithm>

#include <QComboBox>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

base::FilePath ConfDataCenter::GetVideoSnapshotDir() {
  if (!folders_)
    return base::FilePath();
  const QString configured =
      settings_ ? settings_->video.snapshots_path : QString();
  return folders_->GetVideoSnapshotDir(
      base::FilePath(configured.toStdString()));
}

base::FilePath ConfDataCenter::GetTempDir() {
  return folders_ ? folders_->GetTempDir() : base::FilePath();
}

void ConfDataCenter::FillScreenIndexCombo(QComboBox* combo) {
  std::vector<int> keys = GetMainframeKeys();
  std::sort(keys.begin(), keys.end());
  for (int key : keys)
    combo->addItem(QObject::tr("%1 screen").arg(key + 1), key);
}

}  // namespace conf
