// The user interface's end of the engine's IP camera module: an observer
// of the module from construction to destruction, which passes each
// connect and open result on to every registered observer (the device tree
// and the web camera entry dialog) by one call of
// ConfWebCameraWrapper::Observer. Searching, opening and closing cameras go
// through the interface ip_camera() returns.
//
// Lives on the UI thread, where the module raises its events.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_WEB_CAMERA_WRAPPER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_WEB_CAMERA_WRAPPER_H_

#include <cstdint>

#include "base/sequence_checker.h"
#include "meeting/conference/common/engine/ip_source_observers.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_observer_list.h"

namespace conf {

class IPCamera;

class ConfWebCameraWrapper : public IPCameraObserver {
 public:
  // The camera's entry id in the module (compare its low 16 bits) and 0 or
  // an engine error code. On an error the camera's media is gone already.
  class Observer {
   public:
    virtual void OnConnected(int32_t /*device_id*/, int32_t /*error*/) {}
    virtual void OnOpened(int32_t /*device_id*/, int32_t /*error*/) {}

   protected:
    ~Observer() = default;
  };

  // `camera` must outlive the wrapper; it is not owned.
  explicit ConfWebCameraWrapper(IPCamera* camera);
  ConfWebCameraWrapper(const ConfWebCameraWrapper&) = delete;
  ConfWebCameraWrapper& operator=(const ConfWebCameraWrapper&) = delete;
  virtual ~ConfWebCameraWrapper();

  // 0 in every case; a second add of the same observer changes nothing.
  int AddObserver(Observer* observer);
  // 0 in every case; an observer that is not listed is ignored.
  int RemoveObserver(Observer* observer);

  IPCamera* ip_camera() const { return camera_; }

  // IPCameraObserver:
  void OnConnected(int32_t device_id, int32_t error) override;
  void OnOpened(int32_t device_id, int32_t error) override;

 private:
  IPCamera* const camera_;
  WrapperObserverList<Observer> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_WEB_CAMERA_WRAPPER_H_
