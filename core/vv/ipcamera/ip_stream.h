// vv::IPStream: the network stream over a media player (see
// ip_stream_interface.h). Video kind 3 and audio kind 2; both devices are
// named "IPStream" and the id unless given a display name, and their id
// text is the stream address.
#ifndef CORE_VV_IPCAMERA_IP_STREAM_H_
#define CORE_VV_IPCAMERA_IP_STREAM_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/vv/include/media_play_interface.h"
#include "core/vv/ipcamera/ip_stream_interface.h"

namespace vv {

class IPStream : public IPStreamInterface,
                 private MediaPlayInterface::Observer {
 public:
  // `player` is owned; its own recording flag does not matter, the stream's
  // audio device answers with `recording`.
  IPStream(std::unique_ptr<MediaPlayInterface> player, bool recording);
  IPStream(const IPStream&) = delete;
  IPStream& operator=(const IPStream&) = delete;
  ~IPStream() override;

  // IPStreamInterface.
  uint16_t GetId() override;
  int32_t Open(const std::string& address,
               const std::string& user,
               const std::string& password,
               IPStreamInterface::Observer* observer,
               base::TimeDelta buffering,
               base::TimeDelta position_interval,
               base::TimeDelta open_timeout) override;
  int32_t Pause(bool pause) override;
  int32_t GetState() override;
  int64_t GetPosition() override;
  int32_t Seek(int64_t position_ms) override;
  int64_t GetDuration() override;

  // Sources.
  void AddOrUpdateVideoSink(VideoSinkInterface* sink,
                            const VideoSinkWants& wants) override;
  void RemoveVideoSink(VideoSinkInterface* sink) override;
  void AddAudioSink(AudioSinkInterface* sink) override;
  void RemoveAudioSink(AudioSinkInterface* sink) override;

  // Devices.
  int GetVideoKind() override { return 3; }
  int GetAudioKind() override { return 2; }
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
  // MediaPlayInterface::Observer: relayed at once.
  void OnOpened(uint16_t id, int32_t result) override;
  void OnError(uint16_t id, int32_t error) override;
  void OnVideoAvailable(uint16_t id) override;
  void OnAudioAvailable(uint16_t id) override;
  void OnDurationChanged(uint16_t id, int64_t duration_ms) override;
  void OnPositionChanged(uint16_t id, int64_t position_ms) override;
  void OnEnded(uint16_t id) override;

  DeviceName NameWith(const std::string& display_name);

  const std::unique_ptr<MediaPlayInterface> player_;
  IPStreamInterface::Observer* observer_ = nullptr;
  std::string address_;
};

}  // namespace vv

#endif  // CORE_VV_IPCAMERA_IP_STREAM_H_
