// vv::IPCameraWithMediaPlayer: the IP camera over a media player (see
// ip_camera_interface.h). Video kind 2 and audio kind 1; the video device is
// named "IPCamera", the audio device "IPCamera" and the id, unless given
// display names. The id text of both is the camera's name, its host:port,
// the profile index and 0 (main) or 1 (sub), joined by backslashes; both
// names are empty while the camera is closed.
#ifndef CORE_VV_IPCAMERA_IP_CAMERA_WITH_MEDIA_PLAYER_H_
#define CORE_VV_IPCAMERA_IP_CAMERA_WITH_MEDIA_PLAYER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/vv/include/media_play_interface.h"
#include "core/vv/ipcamera/ip_camera_interface.h"

namespace vv {

// True for the schemes a camera's stream may use: rtsp, rtsps, rtp, udp,
// http, https and rtmp, in any case.
bool IsNetworkStreamAddress(const std::string& address);

class IPCameraWithMediaPlayer : public IPCameraInterface,
                                private MediaPlayInterface::Observer {
 public:
  // `player` is owned.
  IPCameraWithMediaPlayer(std::unique_ptr<MediaPlayInterface> player,
                          bool recording);
  IPCameraWithMediaPlayer(const IPCameraWithMediaPlayer&) = delete;
  IPCameraWithMediaPlayer& operator=(const IPCameraWithMediaPlayer&) = delete;
  ~IPCameraWithMediaPlayer() override;

  // IPCameraInterface.
  uint16_t GetId() override;
  int32_t Open(const IPCameraInfo& description,
               int32_t profile_index,
               bool main_stream,
               IPCameraInterface::Observer* observer,
               base::TimeDelta buffering) override;

  // Sources.
  void AddOrUpdateVideoSink(VideoSinkInterface* sink,
                            const VideoSinkWants& wants) override;
  void RemoveVideoSink(VideoSinkInterface* sink) override;
  void AddAudioSink(AudioSinkInterface* sink) override;
  void RemoveAudioSink(AudioSinkInterface* sink) override;

  // Devices.
  int GetVideoKind() override { return 2; }
  int GetAudioKind() override { return 1; }
  DeviceName GetVideoDeviceName() override;
  DeviceName GetAudioDeviceName() override;
  std::vector<VideoFormat> GetFormats() override;
  VideoSourceInterface* GetVideoSource() override { return this; }
  AudioSourceInterface* GetAudioSource() override { return this; }
  MediaStreamInterface* GetMediaStream() override { return nullptr; }
  AudioFormat GetFormat() override;
  void SetVolume(double volume) override;
  double GetVolume() override;

 private:
  // MediaPlayInterface::Observer: relayed at once while opened; the end of
  // a camera's stream is not relayed.
  void OnOpened(uint16_t id, int32_t result) override;
  void OnError(uint16_t id, int32_t error) override;
  void OnVideoAvailable(uint16_t id) override;
  void OnAudioAvailable(uint16_t id) override;
  void OnDurationChanged(uint16_t id, int64_t duration_ms) override;
  void OnPositionChanged(uint16_t id, int64_t position_ms) override;
  void OnEnded(uint16_t id) override;

  std::string IdText() const;

  const std::unique_ptr<MediaPlayInterface> player_;
  IPCameraInterface::Observer* observer_ = nullptr;
  std::optional<IPCameraInfo> description_;
  int32_t profile_index_ = -1;
  bool main_stream_ = false;
};

}  // namespace vv

#endif  // CORE_VV_IPCAMERA_IP_CAMERA_WITH_MEDIA_PLAYER_H_
