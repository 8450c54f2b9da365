// What the data modules tell about their data servers: a change of the
// room's data-server state, a new attendee count of one server, and the
// server a module's channel handler selected. Called on the user-interface
// thread.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_DATA_SERVER_OBSERVER_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_DATA_SERVER_OBSERVER_H_

#include <cstdint>
#include <string>

#include "base/callback.h"
#include "meeting/conference/common/data_module/data_module.h"

namespace conf {

// The data modules' own observer interface: the hub holds one
// implementation and adds it to each data module it registers.
using DataServerObserver = DataModule::DataServerObserver;

// The data-server monitor's three callbacks; an empty one is skipped.
struct DataServerMonitorCallbacks {
  base::RepeatingClosure on_state_changed;
  base::RepeatingCallback<void(int32_t, int32_t, int32_t)> on_attendee_changed;
  base::RepeatingCallback<void(int32_t, int32_t, const std::string&, int32_t)>
      on_selected;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_DATA_SERVER_OBSERVER_H_
