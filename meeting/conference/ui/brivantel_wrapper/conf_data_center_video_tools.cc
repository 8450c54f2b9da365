// The data center's part of the video tools: the snapshot and temporary
// folders, the screens a round tour may run on, and the remembered
// external devices, virtual file cameras and camera-control settings.
#include <algorithm>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "meeting/conference/common/remote_setting_snapshot.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {
namespace {

constexpr uint32_t kNoVideoDeviceId = 0xFFFFFFFFu;

constexpr uint32_t kLocalCameraKind = 0;
constexpr uint32_t kNetworkCameraKind = 2;

}  // namespace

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

ExternalDeviceEntry* ConfDataCenter::FindExternalDevice(int32_t type,
                                                        uint32_t device) {
  if (!settings_ || device == kNoVideoDeviceId)
    return nullptr;
  const uint16_t number = static_cast<uint16_t>(device & 0xFFFFu);
  for (const auto& entry : settings_->external_device.device_list) {
    if (entry->type == type && entry->device_number == number)
      return entry.get();
  }
  return nullptr;
}

void ConfDataCenter::RemoveExternalDevice(int32_t id) {
  if (!settings_)
    return;
  auto& list = settings_->external_device.device_list;
  auto it = std::find_if(list.begin(), list.end(),
                         [id](const auto& entry) { return entry->id == id; });
  if (it == list.end())
    return;
  const ExternalDeviceEntry& entry = **it;
  if (entry.opened && engine_holder_) {
    if (entry.type == EXTERNAL_DEVICE_NETWORK_CAMERA &&
        engine_holder_->ip_camera()) {
      engine_holder_->ip_camera()->CloseCamera(entry.device_number);
    } else if (entry.type == EXTERNAL_DEVICE_NETWORK_STREAM &&
               engine_holder_->ip_stream()) {
      engine_holder_->ip_stream()->CloseStream(entry.device_number);
    }
  }
  list.erase(it);
  settings_->Save();
}

void ConfDataCenter::RemoveVirtualCamera(int32_t id) {
  if (!settings_)
    return;
  auto& list = settings_->virtual_camera.file_list;
  auto it = std::find_if(list.begin(), list.end(),
                         [id](const auto& entry) { return entry->id == id; });
  if (it == list.end())
    return;
  // Only the program's own copy goes: the settings file names the path,
  // and a path elsewhere is somebody's file.
  if (folders_ && !(*it)->path.isEmpty()) {
    const base::FilePath copies =
        folders_
            ->GetVirtualCameraFileDir(base::FilePath(
                settings_->virtual_camera.file_path.toStdString()))
            .DirName();
    const QFileInfo file((*it)->path);
    if (!copies.empty() &&
        QDir::cleanPath(file.absolutePath()) ==
            QDir::cleanPath(QString::fromStdString(copies.value()))) {
      QFile::remove(file.absoluteFilePath());
    }
  }
  list.erase(it);
  settings_->Save();
}

PtzSerialSetting* ConfDataCenter::GetPtzSerialSetting(uint32_t device,
                                                      bool create) {
  Video* video = engine_holder_ ? engine_holder_->video() : nullptr;
  if (!video || VideoDeviceKind(device) != kLocalCameraKind)
    return nullptr;
  LocalVideoDevice record;
  video->GetLocalVideoDevice(&record, device);
  return GetOrCreatePtzSerialSetting(record.id_string, create);
}

void ConfDataCenter::RemovePtzSerialSetting(uint32_t device) {
  Video* video = engine_holder_ ? engine_holder_->video() : nullptr;
  if (!settings_ || !video || VideoDeviceKind(device) != kLocalCameraKind)
    return;
  LocalVideoDevice record;
  video->GetLocalVideoDevice(&record, device);
  if (!record.id_string.empty())
    settings_->video.ptz.serial_setting.erase(record.id_string);
}

PtzPresetSetting* ConfDataCenter::GetPtzPresetSetting(uint32_t device,
                                                      bool create) {
  Video* video = engine_holder_ ? engine_holder_->video() : nullptr;
  const uint32_t kind = VideoDeviceKind(device);
  if (!video || (kind != kLocalCameraKind && kind != kNetworkCameraKind))
    return nullptr;
  LocalVideoDevice record;
  video->GetLocalVideoDevice(&record, device);
  return GetOrCreatePtzPresetSetting(record.id_string, create);
}

}  // namespace conf
