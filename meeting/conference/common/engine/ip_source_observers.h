// The observer interfaces of the IP camera and IP stream modules. A module
// raises them on the user-interface thread, after it has taken a failed or
// stopped source's video and audio out of the video and voice modules.
// `device_id` is the source's 16-bit entry id in its module; `error` is 0
// or one of the engine's error codes.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_IP_SOURCE_OBSERVERS_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_IP_SOURCE_OBSERVERS_H_

#include <cstdint>

namespace conf {

class IPCameraObserver {
 public:
  // Connecting finished; on an error the source's media is gone already.
  virtual void OnConnected(int32_t device_id, int32_t error) = 0;
  // Opening the source's media failed.
  virtual void OnOpened(int32_t device_id, int32_t error) = 0;

 protected:
  // Not deleted through this interface.
  ~IPCameraObserver() = default;
};

class IPStreamObserver {
 public:
  virtual void OnConnected(int32_t device_id, int32_t error) = 0;
  virtual void OnOpened(int32_t device_id, int32_t error) = 0;
  // The stream stopped; its media is gone already.
  virtual void OnStopped(int32_t device_id) = 0;

 protected:
  ~IPStreamObserver() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_IP_SOURCE_OBSERVERS_H_
