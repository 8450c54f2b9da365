// A media player for tests that plays nothing: it records the opens and
// sink registrations it is given and answers every open with open_result.
#ifndef CORE_VV_IPCAMERA_TESTS_SUPPORT_RECORDING_PLAYER_H_
#define CORE_VV_IPCAMERA_TESTS_SUPPORT_RECORDING_PLAYER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "core/vv/include/media_play_interface.h"

namespace vv::test {

struct OpenCall {
  std::string address, user, password;
  MediaPlayInterface::Observer* observer;
  base::TimeDelta buffering, position_interval, open_timeout;
};

// Records what reaches it; answers `open_result` to every open.
class RecordingPlayer : public MediaPlayInterface {
 public:
  explicit RecordingPlayer(uint16_t id) : MediaPlayInterface(false), id_(id) {}

  int32_t OpenUri(const std::string& address,
                  const std::string& user,
                  const std::string& password,
                  Observer* observer,
                  base::TimeDelta buffering,
                  base::TimeDelta position_interval,
                  base::TimeDelta open_timeout) override;
  int32_t OpenFile(const std::string&, Observer*, base::TimeDelta) override {
    file_opens++;
    return 0;
  }
  int32_t Pause(bool pause) override { return pause ? 11 : 12; }
  int32_t GetState() override { return 13; }
  int64_t GetPosition() override { return 14; }
  int32_t Seek(int64_t position_ms) override {
    return static_cast<int32_t>(position_ms) + 1;
  }
  int64_t GetDuration() override { return 16; }
  uint16_t GetId() override { return id_; }
  void AddOrUpdateVideoSink(VideoSinkInterface* sink,
                            const VideoSinkWants&) override {
    video_sinks.push_back(sink);
  }
  void RemoveVideoSink(VideoSinkInterface*) override { video_sinks.pop_back(); }
  void AddAudioSink(AudioSinkInterface* sink) override {
    audio_sinks.push_back(sink);
  }
  void RemoveAudioSink(AudioSinkInterface*) override { audio_sinks.pop_back(); }
  DeviceName GetVideoDeviceName() override { return {"player", "player"}; }
  DeviceName GetAudioDeviceName() override { return {"player", "player"}; }
  std::vector<VideoFormat> GetFormats() override {
    VideoFormat format;
    format.width = 640;
    format.height = 360;
    return {format};
  }
  VideoSourceInterface* GetVideoSource() override { return this; }
  MediaStreamInterface* GetMediaStream() override { return nullptr; }
  AudioFormat GetFormat() override { return {44100, 2}; }
  AudioSourceInterface* GetAudioSource() override { return this; }
  void SetVolume(double volume) override { volume_ = volume; }
  double GetVolume() override { return volume_; }

  int32_t open_result = 0;
  std::vector<OpenCall> opens;
  int file_opens = 0;
  std::vector<VideoSinkInterface*> video_sinks;
  std::vector<AudioSinkInterface*> audio_sinks;

 private:
  const uint16_t id_;
  double volume_ = 1.0;
};

}  // namespace vv::test

#endif  // CORE_VV_IPCAMERA_TESTS_SUPPORT_RECORDING_PLAYER_H_
