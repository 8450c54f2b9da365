// The records that the user settings keep per device and per entry: a
// camera's capture configuration, its serial camera-control line and stored
// presets, the media files used as cameras and the network cameras and
// streams the user remembered. Plain values; the settings own them.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SETTING_RECORDS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SETTING_RECORDS_H_

#include <QString>
#include <cstdint>
#include <map>
#include <string>

#include "meeting/conference/common/engine/engine_interface_types.h"
#include "meeting/conference/common/engine/ip_source_settings.h"

namespace conf {

// Per-camera capture and encoding settings, the video module's record; a
// field a file omits is 0.
using VideoCaptureConfig = VideoCaptureSettings;

// The serial camera-control line of a camera.
struct PtzSerialSetting {
  int32_t protocol = 0;
  uint8_t logic_address = 0;
  int32_t baud_rate = 0;
  std::string com_port;

  bool operator==(const PtzSerialSetting&) const = default;
};

// A camera's stored presets: token → name, and the default preset's token.
struct PtzPresetSetting {
  std::map<std::string, std::string> presets;
  std::string default_preset;

  bool operator==(const PtzPresetSetting&) const = default;
};

// A media file used as a camera. Only remembered entries are saved; entries
// loaded from the user file are remembered.
struct VirtualFileCameraEntry {
  // From the data center's counter, shared with the external devices.
  int32_t id = 0;
  QString path;
  std::string name;
  bool auto_connect = true;
  bool remembered = false;
  // Run-time only.
  bool opened = false;
};

enum ExternalDeviceType : int32_t {
  EXTERNAL_DEVICE_NETWORK_CAMERA = 1,
  EXTERNAL_DEVICE_NETWORK_STREAM = 2,
};

// A network camera (type 1) or network stream (type 2).
struct ExternalDeviceEntry {
  int32_t id = 0;
  // The module's handle while the device is open.
  uint16_t device_number = 0xFFFF;
  int32_t type = 0;
  std::string name;
  int32_t cache = 0;
  bool auto_connect = true;
  bool disable_audio = true;
  int32_t audio_volume = 100;
  bool audio_as_input = false;
  bool remembered = false;
  // Run-time only.
  bool opened = false;

  // Network camera.
  // Run-time only: whether the camera's information offers camera control.
  bool ptz_supported = false;
  // The media profile opened (-1: none, the camera is only described).
  int32_t channel_index = -1;
  bool main_stream = true;
  // The search's entry of the camera.
  std::string address;
  int32_t port = 0;
  // Run-time only: what the camera last reported about itself.
  IPCameraInfo camera_info;
  // Network stream.
  std::string url;
  // Both. The password is kept in the clear only in memory; the settings
  // file holds it sealed for the current user.
  std::string user_name;
  std::string password;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SETTING_RECORDS_H_
