// The data center's part in loading and saving the settings, as the tests
// (and the fuzz target) need it: records and entries made in the settings
// the way the data center makes them, entry ids from one counter, and the
// device names from a list the test sets (or from the engine's voice).
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SETTINGS_TEST_DATA_CENTER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SETTINGS_TEST_DATA_CENTER_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data_delegate.h"

namespace conf {

class SettingsTestDataCenter : public ConfSettingDataDelegate {
 public:
  SettingsTestDataCenter() = default;
  ~SettingsTestDataCenter() override = default;

  // The settings the records and entries are made in.
  void Attach(ConfSettingData* settings) { settings_ = settings; }

  PtzSerialSetting* GetPtzSerialSettingByGuid(const std::string& guid,
                                              bool create) override {
    return GetOrCreate(&settings_->video.ptz.serial_setting, guid, create,
                       PtzSerialSetting{2, 0, 9600, ""});
  }
  PtzPresetSetting* GetPtzPresetSettingByGuid(const std::string& guid,
                                              bool create) override {
    return GetOrCreate(&settings_->video.ptz.preset_setting, guid, create,
                       PtzPresetSetting());
  }
  VirtualFileCameraEntry* NewVirtualCamera() override {
    auto entry = std::make_unique<VirtualFileCameraEntry>();
    entry->id = ++last_entry_id_;
    return settings_->virtual_camera.file_list.emplace_back(std::move(entry))
        .get();
  }
  ExternalDeviceEntry* NewExternalDevice(int32_t type) override {
    if (type != EXTERNAL_DEVICE_NETWORK_CAMERA &&
        type != EXTERNAL_DEVICE_NETWORK_STREAM) {
      return nullptr;
    }
    auto entry = std::make_unique<ExternalDeviceEntry>();
    entry->id = ++last_entry_id_;
    entry->type = type;
    entry->cache = type == EXTERNAL_DEVICE_NETWORK_STREAM ? 200 : 0;
    return settings_->external_device.device_list.emplace_back(std::move(entry))
        .get();
  }
  std::vector<std::string> GetMicrophoneNames() override {
    ++device_name_reads;
    return microphone_names();
  }
  std::vector<std::string> GetSpeakerNames() override {
    return speaker_names();
  }

  std::function<std::vector<std::string>()> microphone_names = [] {
    return std::vector<std::string>{"Microphone A", "Microphone B"};
  };
  std::function<std::vector<std::string>()> speaker_names = [] {
    return std::vector<std::string>{"Speaker A"};
  };
  int device_name_reads = 0;

 private:
  template <typename Map, typename Record>
  static typename Map::mapped_type* GetOrCreate(Map* map,
                                                const std::string& guid,
                                                bool create,
                                                const Record& fresh) {
    if (guid.empty())
      return nullptr;
    auto it = map->find(guid);
    if (it != map->end())
      return &it->second;
    return create ? &map->emplace(guid, fresh).first->second : nullptr;
  }

  ConfSettingData* settings_ = nullptr;
  int32_t last_entry_id_ = 0;
};

// A settings object with its own test data center.
struct TestSettings {
  explicit TestSettings(const std::string& version = "")
      : settings(version, &data_center) {
    data_center.Attach(&settings);
  }
  SettingsTestDataCenter data_center;
  ConfSettingData settings;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SETTINGS_TEST_DATA_CENTER_H_
