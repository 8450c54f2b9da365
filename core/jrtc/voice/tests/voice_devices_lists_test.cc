// The device lists of the engine's devices while the sound server's devices
// come and go: the names asked after a count are those of the devices that
// count found, however the server's list changed in between.
#include <memory>
#include <string>
#include <vector>

#include "core/jrtc/voice/voice_devices.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

// A sound server whose first device is unplugged each time its list is
// read, and whose default is its last device.
class UnpluggingAudioManager : public media::AudioManager {
 public:
  explicit UnpluggingAudioManager(int devices)
      : AudioManager(nullptr, nullptr) {
    for (int i = 0; i < devices; ++i) {
      const std::string id = "dev" + std::to_string(i);
      devices_.push_back({"Device " + std::to_string(i), id});
    }
  }

  bool HasAudioInputDevices() override { return !devices_.empty(); }
  bool HasAudioOutputDevices() override { return !devices_.empty(); }
  void GetAudioInputDeviceNames(media::AudioDeviceNames* names) override {
    Read(names);
  }
  void GetAudioOutputDeviceNames(media::AudioDeviceNames* names) override {
    Read(names);
  }
  std::string GetDefaultInputDeviceId() override { return Default(); }
  std::string GetDefaultOutputDeviceId() override { return Default(); }
  media::AudioParameters GetInputStreamParameters(const std::string&) override {
    return media::AudioParameters();
  }
  media::AudioParameters GetOutputStreamParameters(
      const std::string&) override {
    return media::AudioParameters();
  }
  std::unique_ptr<media::AudioInputStream> MakeAudioInputStream(
      const media::AudioParameters&,
      const std::string&) override {
    return nullptr;
  }
  std::unique_ptr<media::AudioOutputStream> MakeAudioOutputStream(
      const media::AudioParameters&,
      const std::string&) override {
    return nullptr;
  }

  size_t left() const { return devices_.size(); }

 private:
  void Read(media::AudioDeviceNames* names) {
    names->clear();
    if (devices_.empty())
      return;
    names->push_back({"Default", media::kDefaultDeviceId});
    names->insert(names->end(), devices_.begin(), devices_.end());
    devices_.erase(devices_.begin());
  }
  std::string Default() const {
    return devices_.empty() ? std::string() : devices_.back().unique_id;
  }

  std::vector<media::AudioDeviceName> devices_;
};

std::string IdAt(VoiceDevices& devices, bool recording, uint16_t index) {
  AudioDeviceNameRecord record = {};
  const int result = recording ? devices.RecordingDeviceName(index, &record)
                               : devices.PlayoutDeviceName(index, &record);
  return result == 0 ? std::string(record.id) : std::string("none");
}

TEST(VoiceDevicesListsTest, NamesAfterACountAreThoseOfTheCountedDevices) {
  for (const bool recording : {true, false}) {
    SCOPED_TRACE(recording ? "recording" : "playout");
    UnpluggingAudioManager server(6);
    VoiceDevices devices(&server, nullptr);
    const int count =
        recording ? devices.RecordingDevices() : devices.PlayoutDevices();
    ASSERT_EQ(6, count);
    // Were the names read from the server again, each read would find one
    // device fewer: the counted devices are named, each once, in order.
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ("dev" + std::to_string(i),
                IdAt(devices, recording, static_cast<uint16_t>(i)));
    }
    EXPECT_EQ("none", IdAt(devices, recording, static_cast<uint16_t>(count)));
    EXPECT_EQ("dev5", IdAt(devices, recording, kDefaultDeviceIndex));
    // A new count lists what the server has now.
    const int again =
        recording ? devices.RecordingDevices() : devices.PlayoutDevices();
    EXPECT_EQ(static_cast<int>(server.left()) + 1, again);
    EXPECT_EQ("dev" + std::to_string(6 - again), IdAt(devices, recording, 0));
  }
}

TEST(VoiceDevicesListsTest, WithoutACountTheNamesAreTheServersAtTheCall) {
  UnpluggingAudioManager server(3);
  VoiceDevices devices(&server, nullptr);
  EXPECT_EQ("dev0", IdAt(devices, true, 0));
  // That read unplugged dev0.
  EXPECT_EQ("dev1", IdAt(devices, true, 0));
}

}  // namespace
}  // namespace jrtc
