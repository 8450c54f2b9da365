// The user interface's end of the engine's video module: it hands the
// module a table of its handlers and passes each change of the own video
// devices on to every registered observer (the device tree, the video
// dialogs, the participant trees and the video windows) by one call of
// ConfVideoWrapper::Observer. Device settings, previews and main-video
// switching are reached through the interface video() returns.
//
// Lives on the UI thread; events the module raises elsewhere are carried
// over to it. The destructor gives the module an empty table, and an event
// already on its way to a destroyed wrapper is dropped.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_VIDEO_WRAPPER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_VIDEO_WRAPPER_H_

#include <cstdint>

#include "base/sequence_checker.h"
#include "base/weak_ptr.h"
#include "core/vv/video/device_identity.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_observer_list.h"

namespace conf {

class Video;

class ConfVideoWrapper {
 public:
  class Observer {
   public:
    // `device` joined (`added`) or left the own attendee's video devices.
    // `count` is the own record's number of video devices now, `main` its
    // main device now and `previous_main` the one before the change; they
    // differ when the change moved the main video.
    virtual void OnVideoDeviceChanged(vv::DeviceIdentity /*device*/,
                                      bool /*added*/,
                                      int /*count*/,
                                      vv::DeviceIdentity /*previous_main*/,
                                      vv::DeviceIdentity /*main*/) {}
    // Fed by a module entry that the module never raises.
    virtual void OnVideoNotification(int32_t /*first*/, int32_t /*second*/) {}

   protected:
    ~Observer() = default;
  };

  // `video` must outlive the wrapper; it is not owned.
  explicit ConfVideoWrapper(Video* video);
  ConfVideoWrapper(const ConfVideoWrapper&) = delete;
  ConfVideoWrapper& operator=(const ConfVideoWrapper&) = delete;
  virtual ~ConfVideoWrapper();

  // 0 in every case; a second add of the same observer changes nothing.
  int AddObserver(Observer* observer);
  // 0 in every case; an observer that is not listed is ignored.
  int RemoveObserver(Observer* observer);

  Video* video() const { return video_; }

 private:
  void HandleNotification(uint32_t first, uint32_t second);
  void HandleDeviceChanged(uint32_t device,
                           bool added,
                           int32_t count,
                           uint32_t previous_main,
                           uint32_t main);

  Video* const video_;
  WrapperObserverList<Observer> observers_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ConfVideoWrapper> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_VIDEO_WRAPPER_H_
