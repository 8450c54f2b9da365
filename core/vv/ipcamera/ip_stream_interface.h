// vv::IPStreamInterface: a network stream played into the conference as one
// camera and one microphone. It decodes nothing itself: a media player of
// its own plays the address, and sink registrations, playback questions and
// events pass through to and from that player. Destroying it closes the
// stream; its owner removes both devices from the engine first.
//
// Threads: made, used and destroyed on one thread that runs a single-thread
// task runner; events arrive there. Sinks are called on the player's
// threads.
#ifndef CORE_VV_IPCAMERA_IP_STREAM_INTERFACE_H_
#define CORE_VV_IPCAMERA_IP_STREAM_INTERFACE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/time.h"
#include "core/vv/ipcamera/ip_source_devices.h"
#include "core/vv/video/video_source_interface.h"
#include "core/vv/voice/audio_source_interface.h"

namespace vv {

class IPStreamInterface : public VideoSourceInterface,
                          public AudioSourceInterface,
                          public IPSourceVideoDevice,
                          public IPSourceAudioDevice {
 public:
  // Not owned. Every id is the stream's device id.
  class Observer {
   public:
    // 0 when the stream opened, else why not.
    virtual void OnOpened(uint16_t id, int32_t result) = 0;
    // The stream failed after it opened.
    virtual void OnError(uint16_t id, int32_t error) = 0;
    virtual void OnVideoAvailable(uint16_t id) = 0;
    virtual void OnAudioAvailable(uint16_t id) = 0;
    virtual void OnEnded(uint16_t id) = 0;

   protected:
    virtual ~Observer() = default;
  };

  explicit IPStreamInterface(bool recording) : IPSourceAudioDevice(recording) {}
  ~IPStreamInterface() override = default;

  // Also the id of both devices.
  uint16_t GetId() override = 0;
  // Plays `address` with the login; the three spans go to the player as
  // they are. The player's answer (0 accepted); 0 and nothing done when
  // already opened once. A refused stream cannot be opened again: its
  // owner discards it.
  virtual int32_t Open(const std::string& address,
                       const std::string& user,
                       const std::string& password,
                       Observer* observer,
                       base::TimeDelta buffering,
                       base::TimeDelta position_interval,
                       base::TimeDelta open_timeout) = 0;
  // The player's answers.
  virtual int32_t Pause(bool pause) = 0;
  virtual int32_t GetState() = 0;
  virtual int64_t GetPosition() = 0;
  virtual int32_t Seek(int64_t position_ms) = 0;
  virtual int64_t GetDuration() = 0;
};

// `recording` is the audio device's recording flag.
std::unique_ptr<IPStreamInterface> CreateIPStream(bool recording);

}  // namespace vv

#endif  // CORE_VV_IPCAMERA_IP_STREAM_INTERFACE_H_
