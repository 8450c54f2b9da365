// The control center's external video sources (the sound of network
// cameras and streams, removing them and virtual file cameras) and camera
// control of a local camera over its serial line or of a network camera,
// which the room hears of as the device's camera-control type.
#include <optional>
#include <string>

#include "meeting/conference/common/remote_setting_snapshot.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ptz_keys.h"

namespace conf {
namespace {

// The engine's answer for a device, entry or setting it does not have.
constexpr int kNoSuchDevice = -2000;

// Bits 16 to 19 of a video device's identity.
enum DeviceKind : uint32_t { kLocalCamera = 0, kNetworkCamera = 2 };

// Camera-control types the room hears of (business command 767).
constexpr int32_t kNoCameraControl = 0;
// Lies below kFirstSerialControl, so a network camera's type never equals that of a serial
// protocol.
constexpr int32_t kNetworkCameraControl = 1;
// Serial protocols 0 to 3 are published as 2 to 5.
constexpr int32_t kFirstSerialControl = 2;

uint32_t KindOf(vv::DeviceIdentity device) {
  return VideoDeviceKind(device.value);
}

// Opening, moving, zooming, stopping and closing must all use this same key, since it is how the
// module's calls are matched to one device. It depends on the identity's value alone.
std::string ControlKey(vv::DeviceIdentity device) {
  return PtzControlKey(device.value);
}

// Null when the wrapper or its module is absent; callers check for that before using the result.
Ptz* CameraControl() {
  ConfPtzWrapper* wrapper = DataCenter()->ptz_wrapper();
  return wrapper ? wrapper->ptz() : nullptr;
}

// Protocol 0 gives 2 and protocol 3 gives 5; a value outside that range, such as 4, gives
// kNoCameraControl.
int32_t SerialControlType(int32_t protocol) {
  return protocol >= 0 && protocol <= 3 ? kFirstSerialControl + protocol
                                        : kNoCameraControl;
}

// The room's answer to the device's new camera-control type; outside the
// room the type is only kept in the own record.
int32_t PublishCameraControl(vv::DeviceIdentity device, int32_t type) {
  Business* business = EngineBusiness();
  // Without a business object the answer is non-zero, which OpenAndPublish handles like a refusal
  // by closing the control again.
  return business ? business->SetVideoDeviceLevel(device.value, type)
                  : kNoSuchDevice;
}

// Takes the device under control with `open` (the module's code) and
// tells the room its type; a refused publication ends the control again.
template <typename Open>
int32_t OpenAndPublish(Ptz* ptz,
                       vv::DeviceIdentity device,
                       int32_t type,
                       Open open) {
  // Opening comes before publishing, so the room is not told of a control that the module failed
  // to open.
  int32_t result = open(ControlKey(device));
  if (result != 0)
    return result;
  result = PublishCameraControl(device, type);
  // The caller gets the publication's code, not the outcome of this close.
  if (result != 0)
    ptz->ClosePtz(ControlKey(device));
  return result;
}

}  // namespace

// Passes the switch to the module that owns the entry's type and then records it in the entry.
// Entries of other types are left untouched.
void ConfControlCenter::SetExternalDeviceAudio(ExternalDeviceEntry* entry,
                                               bool disable) {
  if (!entry)
    return;
  ConfDataCenter* center = DataCenter();
  if (entry->type == EXTERNAL_DEVICE_NETWORK_CAMERA) {
    ConfWebCameraWrapper* cameras = center->web_camera_wrapper();
    if (cameras && cameras->ip_camera())
      cameras->ip_camera()->SetCameraAudioDisabled(entry->device_number,
                                                   disable);
  } else if (entry->type == EXTERNAL_DEVICE_NETWORK_STREAM) {
    ConfNetworkStreamingWrapper* streams = center->network_streaming_wrapper();
    if (streams && streams->ip_stream())
      streams->ip_stream()->SetStreamAudioDisabled(entry->device_number,
                                                   disable);
  } else {
    return;
  }
  // Tested after the module call, so repeating the same value applies it to the module again but
  // does not write the settings again.
  if (disable == entry->disable_audio)
    return;
  entry->disable_audio = disable;
  if (ConfSettingData* settings = center->settings())
    settings->Save();
}

// The settings keep 0 to 100; the modules take 0.0 to 1.0.
int ConfControlCenter::SetExternalDeviceVolume(ExternalDeviceEntry* entry,
                                               int volume) {
  if (!entry)
    return kNoSuchDevice;
  ConfDataCenter* center = DataCenter();
  // Stays -1 when the entry has a supported type but its module is absent, which callers can tell
  // apart from kNoSuchDevice for a null entry or another type.
  int result = -1;
  if (entry->type == EXTERNAL_DEVICE_NETWORK_CAMERA) {
    ConfWebCameraWrapper* cameras = center->web_camera_wrapper();
    if (cameras && cameras->ip_camera()) {
      // A setting of 35 reaches the module as 0.35; the divisor is a double, so the fraction is
      // not cut off.
      result = cameras->ip_camera()->SetCameraVolume(entry->device_number,
                                                     volume / 100.0);
    }
  } else if (entry->type == EXTERNAL_DEVICE_NETWORK_STREAM) {
    ConfNetworkStreamingWrapper* streams = center->network_streaming_wrapper();
    if (streams && streams->ip_stream()) {
      result = streams->ip_stream()->SetStreamVolume(entry->device_number,
                                                     volume / 100.0);
    }
  } else {
    return kNoSuchDevice;
  }
  // The entry changes only after the module accepted the volume, so a failed call leaves the
  // stored value as it was.
  if (result == 0 && volume != entry->audio_volume) {
    entry->audio_volume = volume;
    if (ConfSettingData* settings = center->settings())
      settings->Save();
  }
  return result;
}

void ConfControlCenter::RemoveVirtualFileCameraDevice(int device_index) {
  // The removal call comes before the signal, so directly connected slots run after it.
  DataCenter()->RemoveVirtualCamera(device_index);
  emit sig_RemoveVirtualFileCameraDevice(device_index);
}

void ConfControlCenter::RemoveWebCameraDevice(int device_index) {
  // Network cameras and network streams share this removal call; the two methods differ only in
  // the signal that tells listeners which kind went away.
  DataCenter()->RemoveExternalDevice(device_index);
  emit sig_RemoveWebCameraDevice(device_index);
}

void ConfControlCenter::RemoveNetworkStreamingDevice(int device_index) {
  DataCenter()->RemoveExternalDevice(device_index);
  emit sig_RemoveNetworkStreamingDevice(device_index);
}

// static
int ConfControlCenter::OpenSerialCameraControl(vv::DeviceIdentity device) {
  // Needs a stored serial setting, a local camera and the control module; if one is missing,
  // nothing is opened or published.
  const PtzSerialSetting* stored =
      DataCenter()->GetPtzSerialSetting(device.value, false);
  Ptz* ptz = CameraControl();
  if (KindOf(device) != kLocalCamera || !stored || !ptz)
    return kNoSuchDevice;
  PtzSerialSettings serial;
  serial.protocol = stored->protocol;
  serial.logic_address = stored->logic_address;
  serial.baud_rate = stored->baud_rate;
  serial.serial_port = stored->com_port;
  // OpenAndPublish runs the lambda before it returns, so capturing the local `serial` and `ptz` by
  // reference holds.
  return OpenAndPublish(
      ptz, device, SerialControlType(stored->protocol),
      [&](const std::string& key) { return ptz->OpenSerialPtz(key, serial); });
}

// Opens control according to the device's kind and then, if `goto_default` is set, moves the
// camera to its default preset. A failed opening returns at once, before any preset is looked up.
// Without a usable default preset the result of the opening stands.
int ConfControlCenter::OpenPtzControl(vv::DeviceIdentity device,
                                      bool goto_default) {
  ConfDataCenter* center = DataCenter();
  Ptz* ptz = CameraControl();
  int result = kNoSuchDevice;
  switch (KindOf(device)) {
    case kLocalCamera:
      // Success here also means the module exists, because OpenSerialCameraControl fails without
      // it; the preset step below relies on that when it uses `ptz`.
      result = OpenSerialCameraControl(device);
      if (result != 0)
        return result;
      break;
    case kNetworkCamera: {
      const ExternalDeviceEntry* entry = center->FindExternalDevice(
          EXTERNAL_DEVICE_NETWORK_CAMERA, device.value);
      if (!entry || !ptz)
        return kNoSuchDevice;
      // Such a camera is neither opened nor published, and `result` keeps kNoSuchDevice.
      if (!entry->ptz_supported)
        break;
      PtzCameraParameters camera;
      camera.port = entry->port;
      camera.address = entry->address;
      camera.user_name = entry->user_name;
      camera.password = entry->password;
      result = OpenAndPublish(ptz, device, kNetworkCameraControl,
                              [&](const std::string& key) {
                                return ptz->OpenCameraPtz(key, camera);
                              });
      if (result != 0)
        return result;
      break;
    }
    default:
      return kNoSuchDevice;
  }
  if (!goto_default)
    return result;
  const PtzPresetSetting* presets =
      center->GetPtzPresetSetting(device.value, false);
  if (!presets)
    return result;
  // The default is stored as a key into the preset map and may name an entry that is not there.
  auto preset = presets->presets.find(presets->default_preset);
  if (preset == presets->presets.end())
    return result;
  // The module numbers its presets; a stored token is that number.
  const std::optional<int32_t> number = PtzPresetNumber(preset->first);
  // A token that yields no number cannot be passed to the module, so no move is made.
  if (!number)
    return result;
  // From here the caller gets the module's answer to the move. A failed move does not close the
  // control or withdraw the published type.
  return ptz->GotoPreset(ControlKey(device), *number, 0);
}

// Ends the control and tells the room that the device has none; devices of other kinds are
// ignored. With `forget` the stored serial setting is dropped as well, so a later
// OpenSerialCameraControl finds nothing until one is stored again.
void ConfControlCenter::ClosePtzControl(vv::DeviceIdentity device,
                                        bool forget) {
  const uint32_t kind = KindOf(device);
  if (kind != kLocalCamera && kind != kNetworkCamera)
    return;
  if (Ptz* ptz = CameraControl())
    ptz->ClosePtz(ControlKey(device));
  // Sent even when the module is absent, and its result is not used, so forgetting goes ahead
  // whatever the answer.
  PublishCameraControl(device, kNoCameraControl);
  if (!forget)
    return;
  ConfDataCenter* center = DataCenter();
  center->RemovePtzSerialSetting(device.value);
  // Writes the removal out; without it the change would stay in memory until some later save.
  if (ConfSettingData* settings = center->settings())
    settings->Save();
}

// The device kind is not checked here; the key alone selects the camera. Returns -1 without a
// module, otherwise the module's own code.
int ConfControlCenter::PtzStartMove(vv::DeviceIdentity device,
                                    int direction,
                                    const std::pair<int, int>& speeds) {
  Ptz* ptz = CameraControl();
  // The module takes one speed for both axes: the pan speed.
  return ptz ? ptz->StartMove(ControlKey(device), direction, speeds.first) : -1;
}

int ConfControlCenter::PtzStartZoom(vv::DeviceIdentity device,
                                    bool zoom_out,
                                    int speed) {
  Ptz* ptz = CameraControl();
  if (!ptz)
    return -1;
  // Direction is chosen by calling a different module method, so `speed` is passed unchanged both
  // ways and carries no sign for the direction.
  return zoom_out ? ptz->StartZoomOut(ControlKey(device), speed)
                  : ptz->StartZoomIn(ControlKey(device), speed);
}

// Takes no direction or axis: the same call serves after PtzStartMove and after PtzStartZoom.
int ConfControlCenter::PtzStop(vv::DeviceIdentity device) {
  Ptz* ptz = CameraControl();
  return ptz ? ptz->Stop(ControlKey(device)) : -1;
}

}  // namespace conf
