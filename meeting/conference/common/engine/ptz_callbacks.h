// conf::PtzCallbacks: the user interface's three camera-control callbacks,
// handed to the camera-control module through conf::Ptz::SetCallbacks; the
// module keeps copies. Each names the video device that the camera control
// belongs to; the module skips devices it does not know.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_PTZ_CALLBACKS_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_PTZ_CALLBACKS_H_

#include <cstdint>

#include "base/callback.h"

namespace conf {

struct PtzCallbacks {
  base::RepeatingCallback<void(uint32_t device, int32_t value)> notification1;
  base::RepeatingCallback<void(uint32_t device, int32_t value)> notification2;
  base::RepeatingCallback<void(uint32_t device)> notification3;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_PTZ_CALLBACKS_H_
