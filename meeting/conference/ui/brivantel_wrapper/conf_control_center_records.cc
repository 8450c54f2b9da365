#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"

#include <string>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"

namespace conf {

namespace {

ConfEngineHolder* Holder() {
  return DataCenter()->engine_holder();
}

}  // namespace

ConfDataCenter* DataCenter() {
  return ConfDataCenter::GetInstance(true);
}

LayoutSyncSession* LayoutSync() {
  ConferenceSession* session = DataCenter()->conference_session();
  return session ? session->layout_sync() : nullptr;
}

std::optional<QConfAttendee> SelfAttendee() {
  ConfDataCenter* center = DataCenter();
  const std::string self = center->GetSelfAccount();
  if (self.empty())
    return std::nullopt;
  return center->FindAttendee(self);
}

std::optional<QConfRunState> RoomRunState() {
  Base* base = EngineBase();
  // The business module is idle before the entry: no room, no run state.
  if (!base || base->GetBusinessState() == 0)
    return std::nullopt;
  return base->GetConfRunState();
}

std::optional<QConfStartupOptions> RoomStartupOptions() {
  return DataCenter()->GetStartupOptions();
}

bool IsDataOperationAllowed() {
  // The engine's speech answer is its data-operation permission.
  Base* base = EngineBase();
  return base && RoomRunState() && base->IsSpeechAllowed();
}

bool MayOperateData() {
  const std::optional<QConfAttendee> own = SelfAttendee();
  return IsDataOperationAllowed() &&
         !(own && own->Get().role() == kObserverRole);
}

Base* EngineBase() {
  return DataCenter()->GetEngine();
}

Business* EngineBusiness() {
  ConfEngineHolder* holder = Holder();
  return holder ? holder->business() : nullptr;
}

Video* EngineVideo() {
  ConfEngineHolder* holder = Holder();
  return holder ? holder->video() : nullptr;
}

FileShare* EngineFileShare() {
  ConfEngineHolder* holder = Holder();
  return holder ? holder->file_share() : nullptr;
}

Record* EngineRecord() {
  ConfEngineHolder* holder = Holder();
  return holder ? holder->record() : nullptr;
}

SSProvider* EngineSSProvider() {
  ConfEngineHolder* holder = Holder();
  return holder ? holder->ss_provider() : nullptr;
}

MediaPlayer* EngineMediaPlayer() {
  ConfEngineHolder* holder = Holder();
  return holder ? holder->media_player() : nullptr;
}

}  // namespace conf
