// What the user settings ask of the conference data center: while they load,
// the per-device records and the entries they create (so that entry ids come
// from the data center's one counter), and while they save, the names of the
// microphones and speakers present at that moment. Called on the UI thread
// from ConfSettingData::Load and ConfSettingData::Save only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SETTING_DATA_DELEGATE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SETTING_DATA_DELEGATE_H_

#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_setting_records.h"

namespace conf {

class ConfSettingDataDelegate {
 public:
  // The record stored in the settings for the device identity, or, with
  // `create`, a new one (protocol 2, 9600 baud, no port; no presets). Null
  // for an empty identity, or when none is stored and `create` is false.
  virtual PtzSerialSetting* GetPtzSerialSettingByGuid(const std::string& guid,
                                                      bool create) = 0;
  virtual PtzPresetSetting* GetPtzPresetSettingByGuid(const std::string& guid,
                                                      bool create) = 0;

  // A new entry with the next id and its defaults, appended to the settings'
  // list, which owns it. Null for an external device type other than 1 or 2.
  virtual VirtualFileCameraEntry* NewVirtualCamera() = 0;
  virtual ExternalDeviceEntry* NewExternalDevice(int32_t type) = 0;

  // The names the engine's voice interface lists now.
  virtual std::vector<std::string> GetMicrophoneNames() = 0;
  virtual std::vector<std::string> GetSpeakerNames() = 0;

 protected:
  virtual ~ConfSettingDataDelegate() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SETTING_DATA_DELEGATE_H_
