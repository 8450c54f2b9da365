// What the data modules tell about their data servers: a change of the
// room's data-server state, a new attendee count of one server, and the
// server a module's channel handler selected. Called on the user-interface
// thread.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_DATA_SERVER_OBSERVER_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_DATA_SERVER_OBSERVER_H_

#include <cstdint>
#include <string>

#include "base/callback.h"

namespace conf {

class DataServerObserver {
 public:
  virtual void OnDataServerStateChanged() = 0;
  virtual void OnDataServerAttendeeChanged(int32_t server_id,
                                           int32_t kind,
                                           int32_t attendee_count) = 0;
  virtual void OnDataServerSelected(int32_t server_id,
                                    int32_t kind,
                                    const std::string& address,
                                    int32_t port) = 0;

 protected:
  virtual ~DataServerObserver() = default;
};

// The data-server monitor's three callbacks; an empty one is skipped.
struct DataServerMonitorCallbacks {
  base::RepeatingClosure on_state_changed;
  base::RepeatingCallback<void(int32_t, int32_t, int32_t)> on_attendee_changed;
  base::RepeatingCallback<void(int32_t, int32_t, const std::string&, int32_t)>
      on_selected;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_DATA_SERVER_OBSERVER_H_
