// The pushes that keep the room's cluster view current: the whole
// access-server run state, and data servers coming online, going offline
// and reporting their attendee counts. Only the modules hear of them.
#include "meeting/conference/common/business/business_answers.h"

namespace conf {

void BusinessAnswers::OnAccessServerStatePush() {
  ConfAccessServerRunState state;
  in_.Record(&state);
  h_->shared_->SetAccessServerRunState(QAccessServerRunState(state));
  const QAccessServerRunState current = h_->shared_->GetAccessServerRunState();
  Notify(
      [&current](BusinessObserver* o) { o->OnClusterGroupChanged(current); });
}

void BusinessAnswers::OnDataServerOnlinePush() {
  ConfDataServerRunState server;
  in_.Record(&server);
  const ConfServerAttribute& key = server.server_attribute();
  QAccessServerRunState state = h_->shared_->GetAccessServerRunState();
  if (state.LookupDataServer(key.id(), key.type())) {
    // A known server keeps its place in the list.
    ConfDataServerRunState* entry = state.FindDataServer(key.id(), key.type());
    entry->Clear();
    entry->MergeFrom(server);
  } else {
    state.AddDataServer(server);
  }
  h_->shared_->SetAccessServerRunState(state);
  Notify([&server](BusinessObserver* o) { o->OnDataServerOnline(server); });
}

void BusinessAnswers::OnDataServerOfflinePush() {
  ConfDataServerRunState server;
  in_.Record(&server);
  const ConfServerAttribute& key = server.server_attribute();
  QAccessServerRunState state = h_->shared_->GetAccessServerRunState();
  if (state.LookupDataServer(key.id(), key.type())) {
    state.RemoveDataServer(key.id(), key.type());
    h_->shared_->SetAccessServerRunState(state);
  }
  Notify([&server](BusinessObserver* o) { o->OnDataServerOffline(server); });
}

void BusinessAnswers::OnDataServerAttendeePush() {
  const uint32_t id = in_.U32();
  const int32_t type = in_.I32();
  const int32_t count = in_.I32();
  if (count < 0) {
    // No server carries fewer than no attendees; stored unsigned, such a
    // count would make the server look full to every selection.
    h_->Log("OnDataServerAttendeePush negative count " + std::to_string(count));
    return;
  }
  QAccessServerRunState state = h_->shared_->GetAccessServerRunState();
  const uint32_t key_type = static_cast<uint32_t>(type);
  if (!state.LookupDataServer(id, key_type))
    return;
  state.FindDataServer(id, key_type)
      ->mutable_server_state()
      ->set_online_attendees(static_cast<uint32_t>(count));
  h_->shared_->SetAccessServerRunState(state);
  Notify([&](BusinessObserver* o) {
    o->OnDateServerAttendeeChanged(id, type, count);
  });
}

}  // namespace conf
