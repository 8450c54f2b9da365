// The data center's remembered camera settings and external devices: the
// capture configuration, serial line and presets kept per camera, the media
// files used as cameras and the network cameras and streams the user
// added, opened through the engine's modules and reopened when a
// conference starts.
#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/bind.h"
#include "base/location.h"
#include "base/single_thread_task_runner.h"
#include "base/thread_task_runner_handle.h"
#include "base/time.h"
#include "meeting/conference/common/engine/ip_source_settings.h"
#include "meeting/conference/common/remote_setting_snapshot.h"
#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ptz_keys.h"

namespace conf {
namespace {

// The id that names no camera. VideoDeviceGuid answers it with an empty string, and
// FindExternalDevice turns it away before it reads the low 16 bits of an id as a module handle.
constexpr uint32_t kNoVideoDeviceId = 0xFFFFFFFFu;
// The module handle of an external device that is not open.
constexpr uint16_t kNoModuleHandle = 0xFFFF;
// A camera that takes no presets, or a preset that is not stored.
constexpr int kNoSuchPreset = -2000;
// The camera-control module's answer for a camera without camera control.
constexpr int kPtzModuleAbsent = -1;

constexpr uint32_t kLocalCameraKind = 0;
constexpr uint32_t kNetworkCameraKind = 2;
constexpr uint32_t kNetworkStreamKind = 3;

// Network streams are left out. The preset methods ask this before they reach the camera-control
// module or the settings, so a stream never gets a preset record through them.
bool TakesPresets(uint32_t device) {
  const uint32_t kind = VideoDeviceKind(device);
  return kind == kLocalCameraKind || kind == kNetworkCameraKind;
}

// Open as far as its module knows: marked open, or holding a handle.
bool IsOpenOrHeld(const ExternalDeviceEntry& entry) {
  return entry.opened || entry.device_number != kNoModuleHandle;
}

}  // namespace

// A module set for testing wins over the wrapper's own. Null means the wrapper does not exist, so
// each caller checks the answer; the two getters below work the same way.
Ptz* ConfDataCenter::PtzModule() {
  if (device_modules_for_testing_.ptz)
    return device_modules_for_testing_.ptz;
  return ptz_wrapper_ ? ptz_wrapper_->ptz() : nullptr;
}

IPCamera* ConfDataCenter::IPCameraModule() {
  if (device_modules_for_testing_.ip_camera)
    return device_modules_for_testing_.ip_camera;
  return web_camera_wrapper_ ? web_camera_wrapper_->ip_camera() : nullptr;
}

IPStream* ConfDataCenter::IPStreamModule() {
  if (device_modules_for_testing_.ip_stream)
    return device_modules_for_testing_.ip_stream;
  return network_streaming_wrapper_ ? network_streaming_wrapper_->ip_stream()
                                    : nullptr;
}

// Turns the engine's numeric id into the string that the stored settings are keyed by. Without the
// engine's video part the answer is empty, and callers take an empty string as "nothing can be
// stored or found for this camera".
std::string ConfDataCenter::VideoDeviceGuid(uint32_t device) {
  Video* video = engine_holder_ ? engine_holder_->video() : nullptr;
  if (!video || device == kNoVideoDeviceId)
    return std::string();
  LocalVideoDevice record;
  video->GetLocalVideoDevice(&record, device);
  return record.id_string;
}

// Capture configuration.

bool ConfDataCenter::GetVideoCaptureSetting(uint32_t device,
                                            VideoCaptureConfig* config) {
  const std::string guid = VideoDeviceGuid(device);
  if (!settings_ || guid.empty())
    return false;
  // Looked up with find, not with [], so that asking about a camera without a stored configuration
  // does not add an empty one. On false the caller's config is left untouched.
  auto it = settings_->video.config.find(guid);
  if (it == settings_->video.config.end())
    return false;
  *config = it->second;
  return true;
}

// Replaces the stored configuration and saves it, but does not touch the running camera;
// ApplyVideoDeviceSetting hands the stored one to the engine.
void ConfDataCenter::SetVideoCaptureSetting(uint32_t device,
                                            const VideoCaptureConfig& config) {
  const std::string guid = VideoDeviceGuid(device);
  if (!settings_ || guid.empty())
    return;
  settings_->video.config[guid] = config;
  settings_->Save();
}

void ConfDataCenter::ApplyVideoDeviceSetting(uint32_t device) {
  VideoCaptureConfig config;
  // A camera without a stored configuration keeps whatever the engine uses for it.
  if (!GetVideoCaptureSetting(device, &config))
    return;
  if (Video* video = engine_holder_ ? engine_holder_->video() : nullptr)
    video->SetCaptureConfig(device, config);
}

// Camera control.

PtzSerialSetting* ConfDataCenter::GetPtzSerialSetting(uint32_t device,
                                                      bool create) {
  // Only local cameras have a serial line here. Other kinds get null even when create is true, so
  // callers must check the pointer.
  if (VideoDeviceKind(device) != kLocalCameraKind)
    return nullptr;
  return GetPtzSerialSettingByGuid(VideoDeviceGuid(device), create);
}

// Erases the record in memory only. Unlike RemovePtzPreset it does not call Save.
void ConfDataCenter::RemovePtzSerialSetting(uint32_t device) {
  if (!settings_ || VideoDeviceKind(device) != kLocalCameraKind)
    return;
  const std::string guid = VideoDeviceGuid(device);
  if (!guid.empty())
    settings_->video.ptz.serial_setting.erase(guid);
}

PtzPresetSetting* ConfDataCenter::GetPtzPresetSetting(uint32_t device,
                                                      bool create) {
  if (!TakesPresets(device))
    return nullptr;
  return GetPtzPresetSettingByGuid(VideoDeviceGuid(device), create);
}

// Goes only to a preset that is remembered for this camera. An unknown token, or one that is no
// number, gives kNoSuchPreset without asking the module; otherwise the answer is the module's own,
// or kPtzModuleAbsent when there is no module.
int ConfDataCenter::GotoPtzPreset(uint32_t device, const std::string& token) {
  const PtzPresetSetting* presets = GetPtzPresetSetting(device, false);
  if (!presets || presets->presets.count(token) == 0)
    return kNoSuchPreset;
  const std::optional<int32_t> number = PtzPresetNumber(token);
  if (!number)
    return kNoSuchPreset;
  Ptz* ptz = PtzModule();
  return ptz ? ptz->GotoPreset(PtzControlKey(device), *number, 0)
             : kPtzModuleAbsent;
}

int ConfDataCenter::SavePtzPreset(uint32_t device,
                                  const std::string& token,
                                  const std::string& name,
                                  bool make_default) {
  if (!TakesPresets(device))
    return kNoSuchPreset;
  // The module numbers its presets; a token is kept only as a number it
  // can be sent back as.
  const std::optional<int32_t> number = PtzPresetNumber(token);
  if (!number)
    return kNoSuchPreset;
  Ptz* ptz = PtzModule();
  const int result = ptz ? ptz->SetPreset(PtzControlKey(device), *number, 0)
                         : kPtzModuleAbsent;
  // The camera comes first and the settings second: when the module refuses, or is absent, the
  // stored presets stay as they were and the caller gets that code.
  if (result != 0)
    return result;
  PtzPresetSetting* presets = GetPtzPresetSetting(device, true);
  if (!presets)
    return result;
  presets->presets[token] = name;
  // Saving without make_default also takes the default away from this same token. With "3" as
  // default, saving "3" again clears it, while saving "5" leaves "3" in place.
  if (make_default)
    presets->default_preset = token;
  else if (presets->default_preset == token)
    presets->default_preset.clear();
  settings_->Save();
  return result;
}

// Forgets the token and its name in the settings only; the camera-control module is not told. An
// unknown token changes nothing and causes no save.
void ConfDataCenter::RemovePtzPreset(uint32_t device,
                                     const std::string& token) {
  PtzPresetSetting* presets = GetPtzPresetSetting(device, false);
  if (!presets || presets->presets.erase(token) == 0)
    return;
  // The default must not go on naming a preset that has just been erased.
  if (presets->default_preset == token)
    presets->default_preset.clear();
  settings_->Save();
}

// Drops the camera's whole preset record, the default included, in memory and without a save.
void ConfDataCenter::RemovePtzPresetSetting(uint32_t device) {
  if (!settings_ || !TakesPresets(device))
    return;
  const std::string guid = VideoDeviceGuid(device);
  if (!guid.empty())
    settings_->video.ptz.preset_setting.erase(guid);
}

// Virtual file cameras.

VirtualFileCameraEntry* ConfDataCenter::FindVirtualCamera(int32_t id) {
  // The returned entry belongs to the settings list, so the pointer is good only until that entry
  // is erased.
  if (!settings_)
    return nullptr;
  for (const auto& entry : settings_->virtual_camera.file_list) {
    if (entry->id == id)
      return entry.get();
  }
  return nullptr;
}

VirtualFileCameraEntry* ConfDataCenter::FindVirtualCameraByPath(
    const std::string& path) {
  if (!settings_)
    return nullptr;
  for (const auto& entry : settings_->virtual_camera.file_list) {
    // The paths are compared as plain text, so another spelling of the same file does not match.
    // If two entries share a path, the first in the list is found.
    if (entry->path.toStdString() == path)
      return entry.get();
  }
  return nullptr;
}

QString ConfDataCenter::NewVirtualCameraFilePath() {
  if (!folders_ || !settings_)
    return QString();
  // The same folder RemoveVirtualCamera deletes copies from.
  const base::FilePath path = folders_->GetVirtualCameraFileDir(
      base::FilePath(settings_->virtual_camera.file_path.toStdString()));
  return QString::fromStdString(path.value());
}

bool ConfDataCenter::OpenVirtualCamera(int32_t id) {
  VirtualFileCameraEntry* entry = FindVirtualCamera(id);
  if (!entry)
    return false;
  // An open camera counts as success and is not added to the engine a second time.
  if (entry->opened)
    return true;
  Base* engine = GetEngine();
  // Without an engine, or when it refuses the file, the entry stays closed and a later call can
  // try again.
  entry->opened = engine && engine->AddFileVideoSource(
                                entry->path.toStdString(), entry->name);
  return entry->opened;
}

void ConfDataCenter::CloseVirtualCamera(const std::string& path) {
  VirtualFileCameraEntry* entry = FindVirtualCameraByPath(path);
  if (!entry)
    return;
  // A path that no entry has never gets this far. Without an engine there is no source to remove,
  // but the entry is still marked closed.
  if (Base* engine = GetEngine())
    engine->RemoveFileVideoSource(path);
  entry->opened = false;
}

void ConfDataCenter::RemoveVirtualCamera(int32_t id) {
  VirtualFileCameraEntry* found = FindVirtualCamera(id);
  if (!found)
    return;
  // The engine lets go of the file before the file may be deleted below. The entry itself must
  // live until the end, since its path is needed for both steps.
  if (found->opened)
    CloseVirtualCamera(found->path.toStdString());
  auto& list = settings_->virtual_camera.file_list;
  auto it = std::find_if(list.begin(), list.end(), [found](const auto& entry) {
    return entry.get() == found;
  });
  // Only the program's own copy goes: the settings file names the path,
  // and a path elsewhere is somebody's file.
  if (folders_ && !(*it)->path.isEmpty()) {
    // GetVirtualCameraFileDir gives the path of a file, so its parent is the folder of copies. If
    // it gives /data/copies/new, an entry at /data/copies/a.mp4 loses its file, while /home/a.mp4
    // and /data/copies/sub/a.mp4 only leave the list.
    const base::FilePath copies =
        folders_
            ->GetVirtualCameraFileDir(base::FilePath(
                settings_->virtual_camera.file_path.toStdString()))
            .DirName();
    const QFileInfo file((*it)->path);
    // cleanPath evens out doubled slashes and dot parts, so /data/./copies equals /data/copies. It
    // does not follow symbolic links.
    if (!copies.empty() &&
        QDir::cleanPath(file.absolutePath()) ==
            QDir::cleanPath(QString::fromStdString(copies.value()))) {
      QFile::remove(file.absoluteFilePath());
    }
  }
  // Erasing destroys the entry, so found must not be used from here on. The entry goes even if its
  // file could not be deleted.
  list.erase(it);
  settings_->Save();
}

void ConfDataCenter::OpenRememberedVirtualCameras() {
  if (!settings_)
    return;
  // Ids first: opening changes nothing in the list, but stays safe if it
  // ever did.
  std::vector<int32_t> ids;
  for (const auto& entry : settings_->virtual_camera.file_list) {
    if (entry->auto_connect && !entry->opened)
      ids.push_back(entry->id);
  }
  for (int32_t id : ids)
    OpenVirtualCamera(id);
}

// External devices.

ExternalDeviceEntry* ConfDataCenter::FindExternalDeviceById(int32_t id) {
  if (!settings_)
    return nullptr;
  for (const auto& entry : settings_->external_device.device_list) {
    if (entry->id == id)
      return entry.get();
  }
  return nullptr;
}

ExternalDeviceEntry* ConfDataCenter::FindExternalDevice(int32_t type,
                                                        uint32_t device) {
  if (!settings_ || device == kNoVideoDeviceId)
    return nullptr;
  // The low half of a video id is the module's handle: 0x00020005 gives 5. The type is compared as
  // well, because cameras and streams get their handles from two separate modules and a number
  // alone may fit both.
  const uint16_t number = static_cast<uint16_t>(device & 0xFFFFu);
  // A closed entry's handle names no device.
  if (number == kNoModuleHandle)
    return nullptr;
  for (const auto& entry : settings_->external_device.device_list) {
    if (entry->type == type && entry->device_number == number)
      return entry.get();
  }
  return nullptr;
}

ExternalDeviceEntry* ConfDataCenter::FindExternalDeviceByVideoId(
    uint32_t device) {
  // The kind in the id picks the entry type to search for. Local cameras and unknown kinds have no
  // external entry and give null.
  switch (VideoDeviceKind(device)) {
    case kNetworkCameraKind:
      return FindExternalDevice(EXTERNAL_DEVICE_NETWORK_CAMERA, device);
    case kNetworkStreamKind:
      return FindExternalDevice(EXTERNAL_DEVICE_NETWORK_STREAM, device);
    default:
      return nullptr;
  }
}

// Opens from the entry's camera_info, which OnGetInfoResult fills in for remembered cameras, so
// the description has to be there before this call. Without the module the entry is left
// unchanged.
bool ConfDataCenter::OpenWebCamera(ExternalDeviceEntry* entry) {
  if (!entry)
    return false;
  if (entry->opened)
    return true;
  IPCamera* cameras = IPCameraModule();
  if (!cameras)
    return false;
  IPCameraSettings settings;
  settings.info = entry->camera_info;
  settings.profile_index = entry->channel_index;
  settings.main_stream = entry->main_stream;
  settings.delay = base::TimeDelta::FromMilliseconds(entry->cache);
  settings.audio_disabled = entry->disable_audio;
  settings.recording_device = entry->audio_as_input;
  settings.video_name = entry->name;
  settings.audio_name = entry->name;
  // The module answers the camera's 16-bit id, or 0xFFFF (its -1).
  entry->device_number = static_cast<uint16_t>(cameras->OpenCamera(settings));
  // After a failure the entry holds kNoModuleHandle and is not marked open, so FindExternalDevice
  // passes over it and a later call tries again.
  entry->opened = entry->device_number != kNoModuleHandle;
  if (!entry->opened)
    BRIVANTEL_LOG(LOG_ERROR) << "open web camera " << entry->id << " failure!";
  return entry->opened;
}

// A stream needs no description first: its address and login come straight from the entry, so
// OpenRememberedExternalDevices opens it at once instead of queueing it.
bool ConfDataCenter::OpenNetworkStreaming(ExternalDeviceEntry* entry) {
  if (!entry)
    return false;
  if (entry->opened)
    return true;
  IPStream* streams = IPStreamModule();
  if (!streams)
    return false;
  IPStreamSettings settings;
  settings.url = entry->url;
  settings.user_name = entry->user_name;
  settings.password = entry->password;
  settings.delay = base::TimeDelta::FromMilliseconds(entry->cache);
  settings.audio_disabled = entry->disable_audio;
  settings.recording_device = entry->audio_as_input;
  settings.video_name = entry->name;
  settings.audio_name = entry->name;
  entry->device_number = static_cast<uint16_t>(streams->OpenStream(settings));
  entry->opened = entry->device_number != kNoModuleHandle;
  if (!entry->opened) {
    BRIVANTEL_LOG(LOG_ERROR)
        << "open network streaming " << entry->id << " failure!";
  }
  return entry->opened;
}

void ConfDataCenter::RemoveExternalDevice(int32_t id) {
  ExternalDeviceEntry* found = FindExternalDeviceById(id);
  if (!found)
    return;
  // The module is told while the entry still exists, because the handle it closes by is kept only
  // there.
  if (found->device_number != kNoModuleHandle)
    CloseExternalDeviceInModule(*found);
  auto& list = settings_->external_device.device_list;
  // The search cannot fail, as found was taken from this same list just above. After the erase the
  // pointer is dead.
  list.erase(std::find_if(list.begin(), list.end(), [found](const auto& entry) {
    return entry.get() == found;
  }));
  settings_->Save();
}

void ConfDataCenter::CloseAllExternalDevices() {
  if (!settings_)
    return;
  for (const auto& entry : settings_->external_device.device_list) {
    if (IsOpenOrHeld(*entry))
      CloseExternalDeviceInModule(*entry);
  }
}

// Only passes the handle to the module that matches the type; the entry's own marks are not
// changed here.
void ConfDataCenter::CloseExternalDeviceInModule(
    const ExternalDeviceEntry& entry) {
  if (entry.type == EXTERNAL_DEVICE_NETWORK_CAMERA) {
    if (IPCamera* cameras = IPCameraModule())
      cameras->CloseCamera(entry.device_number);
  } else if (entry.type == EXTERNAL_DEVICE_NETWORK_STREAM) {
    if (IPStream* streams = IPStreamModule())
      streams->CloseStream(entry.device_number);
  }
}

void ConfDataCenter::OpenRememberedExternalDevices() {
  if (!settings_)
    return;
  for (const auto& entry : settings_->external_device.device_list) {
    if (!entry->auto_connect || entry->opened)
      continue;
    // Cameras are queued by id, not by pointer, because their answers come later and the user may
    // have removed the entry by then.
    if (entry->type == EXTERNAL_DEVICE_NETWORK_CAMERA)
      pending_camera_info_.push_back(entry->id);
    else if (entry->type == EXTERNAL_DEVICE_NETWORK_STREAM)
      OpenNetworkStreaming(entry.get());
  }
  RequestNextCameraInfo();
}

void ConfDataCenter::RequestNextCameraInfo() {
  // One request at a time: the next one starts after its answer.
  if (camera_info_requested_)
    return;
  while (!pending_camera_info_.empty()) {
    const int32_t id = pending_camera_info_.front();
    ExternalDeviceEntry* entry = FindExternalDeviceById(id);
    // An entry removed while it waited is dropped, and the loop goes on to the next id.
    if (!entry || entry->type != EXTERNAL_DEVICE_NETWORK_CAMERA) {
      pending_camera_info_.pop_front();
      continue;
    }
    IPCamera* cameras = IPCameraModule();
    // The id is still at the front of the queue here, so a later call can take it up once the
    // module exists.
    if (!cameras)
      return;
    pending_camera_info_.pop_front();
    // Set before the request goes out, so that an answer arriving inside the call clears it
    // properly and is not overwritten afterwards.
    camera_info_requested_ = true;
    // Few cameras describe themselves without the user's login.
    const int32_t started = cameras->GetCameraInfo(
        entry->address, entry->port, entry->user_name, entry->password,
        base::BindRepeating(&ConfDataCenter::OnGetInfoResult,
                            weak_factory_.GetWeakPtr(), id));
    if (started != 0) {
      // A refused request never answers: the queue moves on as after a
      // failed answer instead of stopping here.
      IPCameraSearchResult refused;
      refused.result = started;
      OnGetInfoResult(id, refused);
    }
    return;
  }
}

// Ends one request and starts the next. It runs for good answers, failed ones and requests refused
// at the start, so each of these keeps the queue moving.
void ConfDataCenter::OnGetInfoResult(int32_t id,
                                     const IPCameraSearchResult& result) {
  camera_info_requested_ = false;
  ExternalDeviceEntry* entry = FindExternalDeviceById(id);
  // The entry is looked up again, since it may have been removed or opened while the camera was
  // being asked; then a good answer is dropped.
  if (result.result == 0 && entry && !entry->opened) {
    entry->camera_info = result.info;
    // The camera is opened with the user's login for it.
    entry->camera_info.user_name = entry->user_name;
    entry->camera_info.password = entry->password;
    entry->ptz_supported = result.info.ptz_supported;
    // Channel -1: the camera is only described.
    if (entry->channel_index != -1)
      OpenWebCamera(entry);
  } else if (result.result != 0) {
    BRIVANTEL_LOG(LOG_ERROR)
        << "get web camera " << id << " info failure: " << result.result;
  }
  // Posted rather than called directly. A refused request comes here from inside
  // RequestNextCameraInfo, so ten refused cameras in a row would otherwise nest ten calls deep.
  // The weak pointer drops the task if the data center is gone by then.
  base::ThreadTaskRunnerHandle::Get()->PostTask(
      base::Location("OnGetInfoResult", __FILE__, __LINE__),
      base::BindOnce(&ConfDataCenter::RequestNextCameraInfo,
                     weak_factory_.GetWeakPtr()));
}

}  // namespace conf
