// The user interface's end of the engine's camera-control module: it hands
// the module a table of its three handlers and passes each notification on
// to every registered observer by one call of ConfPtzWrapper::Observer.
// Moving, zooming and presets are reached through the interface ptz()
// returns.
//
// Lives on the UI thread; notifications raised elsewhere are carried over
// to it. The destructor gives the module an empty table, and a
// notification already on its way to a destroyed wrapper is dropped.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_PTZ_WRAPPER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_PTZ_WRAPPER_H_

#include <cstdint>

#include "base/sequence_checker.h"
#include "base/weak_ptr.h"
#include "core/vv/video/device_identity.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_observer_list.h"

namespace conf {

class Ptz;

class ConfPtzWrapper {
 public:
  // Each names the video device that the camera control belongs to. What
  // the values mean is the camera control's affair.
  class Observer {
   public:
    virtual void OnPtzNotification1(vv::DeviceIdentity /*device*/,
                                    int32_t /*value*/) {}
    virtual void OnPtzNotification2(vv::DeviceIdentity /*device*/,
                                    int32_t /*value*/) {}
    virtual void OnPtzNotification3(vv::DeviceIdentity /*device*/) {}

   protected:
    ~Observer() = default;
  };

  // `ptz` must outlive the wrapper; it is not owned.
  explicit ConfPtzWrapper(Ptz* ptz);
  ConfPtzWrapper(const ConfPtzWrapper&) = delete;
  ConfPtzWrapper& operator=(const ConfPtzWrapper&) = delete;
  virtual ~ConfPtzWrapper();

  // 0 in every case; a second add of the same observer changes nothing.
  int AddObserver(Observer* observer);
  // 0 in every case; an observer that is not listed is ignored.
  int RemoveObserver(Observer* observer);

  Ptz* ptz() const { return ptz_; }

 private:
  void HandleNotification1(uint32_t device, int32_t value);
  void HandleNotification2(uint32_t device, int32_t value);
  void HandleNotification3(uint32_t device);

  Ptz* const ptz_;
  WrapperObserverList<Observer> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ConfPtzWrapper> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_PTZ_WRAPPER_H_
