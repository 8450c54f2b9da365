#include "core/vv/video/video_device_module.h"

#include <algorithm>
#include <tuple>

#include "base/location.h"
#include "core/vv/video/jrtc_records.h"

namespace vv {

namespace {

bool DeviceFormatLess(const VideoFormat& a, const VideoFormat& b) {
  return std::tie(a.width, a.height, a.frame_rate) <
         std::tie(b.width, b.height, b.frame_rate);
}

bool DeviceFormatSame(const VideoFormat& a, const VideoFormat& b) {
  return a.width == b.width && a.height == b.height &&
         a.frame_rate == b.frame_rate;
}

}  // namespace

VideoDeviceModule::VideoDeviceModule(rtc::EngineInterface* engine)
    : engine_(engine),
      listeners_(base::MakeRefCounted<
                 base::ObserverListThreadSafe<DeviceChangeListener>>()) {
  ScanCameras();
}

VideoDeviceModule::~VideoDeviceModule() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  devices_.clear();
}

void VideoDeviceModule::AddDeviceChangeListener(
    DeviceChangeListener* listener) {
  listeners_->AddObserver(listener);
}

void VideoDeviceModule::RemoveDeviceChangeListener(
    DeviceChangeListener* listener) {
  listeners_->RemoveObserver(listener);
}

std::vector<VideoDeviceInfo> VideoDeviceModule::GetDevices() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<VideoDeviceInfo> devices;
  devices.reserve(devices_.size());
  for (const DeviceEntry& entry : devices_)
    devices.push_back(entry.info);
  return devices;
}

bool VideoDeviceModule::HasDevice(const DeviceName& name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return std::any_of(
      devices_.begin(), devices_.end(),
      [&name](const DeviceEntry& entry) { return entry.info.name == name; });
}

void VideoDeviceModule::Refresh() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ScanCameras();
  listeners_->Notify(FROM_HERE, &DeviceChangeListener::OnVideoDeviceChanged);
}

void VideoDeviceModule::OnVideoDevicesChanged() {
  Refresh();
}

void VideoDeviceModule::ScanCameras() {
  rtc::VideoDeviceManager* manager =
      engine_->GetVideoEngine()->GetVideoDeviceManager();
  std::vector<DeviceEntry> scanned;
  if (manager) {
    manager->Refresh();
    const int count = manager->GetDeviceCount();
    for (int index = 0; index < count; ++index) {
      rtc::DeviceName device;
      if (manager->GetDevice(index, &device) != 0)
        continue;
      DeviceEntry entry;
      entry.info.name = FromJRtcDeviceName(device);
      // A camera listed before keeps its id.
      auto known = std::find_if(
          devices_.begin(), devices_.end(), [&entry](const DeviceEntry& old) {
            return old.id && old.info.name == entry.info.name;
          });
      if (known != devices_.end())
        entry.id = std::move(known->id);
      else
        entry.id = id_allocator_.Allocate();
      entry.info.identity.value = 0x00F00000u;
      entry.info.identity.SetKind(0);
      entry.info.identity.SetType(0);
      if (entry.id)
        entry.info.identity.SetIndex(entry.id->id());
      const int capabilities = manager->GetCapabilityCount(device);
      for (int cap = 0; cap < capabilities; ++cap) {
        rtc::VideoFormat format;
        // A capability the library cannot report is not offered.
        if (manager->GetCapability(device, cap, &format) != 0)
          continue;
        entry.info.formats.push_back(FromJRtcVideoFormat(format));
      }
      auto& formats = entry.info.formats;
      std::stable_sort(formats.begin(), formats.end(), DeviceFormatLess);
      formats.erase(
          std::unique(formats.begin(), formats.end(), DeviceFormatSame),
          formats.end());
      scanned.push_back(std::move(entry));
    }
  }
  devices_ = std::move(scanned);
}

}  // namespace vv
