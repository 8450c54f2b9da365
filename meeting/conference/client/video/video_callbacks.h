// conf::VideoCallbacks: the user interface's three video callbacks, handed
// to the video module through the engine's Video interface; the module
// keeps copies. Each runs on the user-interface thread.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_CALLBACKS_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_CALLBACKS_H_

#include <cstdint>

#include "base/callback.h"

namespace conf {

struct VideoCallbacks {
  // A local camera's capture started (true) or stopped.
  base::RepeatingCallback<void(uint32_t device, bool capturing)>
      capture_state_changed;
  // A camera was taken into (added) or out of the conference; `count` is
  // the own attendee's number of video devices afterwards.
  base::RepeatingCallback<
      void(uint32_t device, bool added, int32_t count, int32_t value)>
      device_list_changed;
  // The main camera changed from `previous` to `device`.
  base::RepeatingCallback<void(uint32_t previous, uint32_t device)>
      main_camera_replaced;
  // A camera joined (added) or left the own attendee's video devices;
  // `count` is the own record's number of video devices and `main` its
  // main device afterwards, `previous_main` the main device before the
  // change. The two mains differ when the change moved the main video.
  base::RepeatingCallback<void(uint32_t device,
                               bool added,
                               int32_t count,
                               uint32_t previous_main,
                               uint32_t main)>
      own_device_changed;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_CALLBACKS_H_
