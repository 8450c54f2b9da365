// What the control center's operations read of the room through the data
// center: the own attendee record, the run state while the client is in a
// room, and the engine's interfaces. Each answers none (or null) while the
// engine has no such record or interface.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CONTROL_CENTER_RECORDS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CONTROL_CENTER_RECORDS_H_

#include <optional>

#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/common/run_state_wrapper.h"

namespace conf {

class ConfDataCenter;
class LayoutSyncSession;

// The data center, made when there is none.
ConfDataCenter* DataCenter();
std::optional<QConfAttendee> SelfAttendee();
std::optional<QConfRunState> RoomRunState();
std::optional<QConfStartupOptions> RoomStartupOptions();
// Null before the data center's engine exists.
Base* EngineBase();
Business* EngineBusiness();
Video* EngineVideo();
FileShare* EngineFileShare();
Record* EngineRecord();
SSProvider* EngineSSProvider();
MediaPlayer* EngineMediaPlayer();
// The data center's layout synchronisation; null before its engine exists.
LayoutSyncSession* LayoutSync();

// The role of an observer, who is shown data operation but may not act.
inline constexpr uint32_t kObserverRole = 1;
// The role of a temporary administrator in an attendee record.
inline constexpr uint32_t kTempAdministratorRole = 2;

// The engine's data-operation answer: the own data-operation flag, a
// privileged user, or an ordinary one in a room of free speech while no
// synchronisation runs. False outside a room.
bool IsDataOperationAllowed();
// IsDataOperationAllowed, and the own user is no observer.
bool MayOperateData();

inline bool HasFlag(const QConfAttendee& attendee, uint32_t flag) {
  return (attendee.Get().flags() & flag) != 0;
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CONTROL_CENTER_RECORDS_H_
