// vv::IPCameraInterface: one stream (main or sub) of one profile of an IP
// camera, played into the conference as one camera and one microphone over
// a media player of its own. Threads as for vv::IPStreamInterface.
#ifndef CORE_VV_IPCAMERA_IP_CAMERA_INTERFACE_H_
#define CORE_VV_IPCAMERA_IP_CAMERA_INTERFACE_H_

#include <cstdint>
#include <memory>

#include "base/time.h"
#include "core/vv/ipcamera/ip_camera_info.h"
#include "core/vv/ipcamera/ip_source_devices.h"
#include "core/vv/video/video_source_interface.h"
#include "core/vv/voice/audio_source_interface.h"

namespace vv {

class IPCameraInterface : public VideoSourceInterface,
                          public AudioSourceInterface,
                          public IPSourceVideoDevice,
                          public IPSourceAudioDevice {
 public:
  // Not owned. A camera has no end: only a failure stops it.
  class Observer {
   public:
    virtual void OnOpened(uint16_t id, int32_t result) = 0;
    virtual void OnError(uint16_t id, int32_t error) = 0;
    virtual void OnVideoAvailable(uint16_t id) = 0;
    virtual void OnAudioAvailable(uint16_t id) = 0;

   protected:
    virtual ~Observer() = default;
  };

  explicit IPCameraInterface(bool recording) : IPSourceAudioDevice(recording) {}
  ~IPCameraInterface() override = default;

  uint16_t GetId() override = 0;
  // Plays the main (`main_stream`) or sub stream of the profile whose index
  // is `profile_index`, with the description's login. -1 when already
  // open, when the description has no such profile, or when the profile's
  // address is not a network one (a camera never makes the client read its
  // own files); else the player's answer, and on a refusal the camera is
  // closed again.
  virtual int32_t Open(const IPCameraInfo& description,
                       int32_t profile_index,
                       bool main_stream,
                       Observer* observer,
                       base::TimeDelta buffering) = 0;
};

std::unique_ptr<IPCameraInterface> CreateIPCameraWithMediaPlayer(
    bool recording);

}  // namespace vv

#endif  // CORE_VV_IPCAMERA_IP_CAMERA_INTERFACE_H_
