#include "meeting/conference/common/access_server_run_state_wrapper.h"

namespace conf {

namespace {

template <typename State>
int FindIndex(const State& state, uint32_t id, uint32_t type) {
  for (int i = 0; i < state.data_servers_size(); ++i) {
    const ConfServerAttribute& attribute =
        state.data_servers(i).server_attribute();
    if (attribute.id() == id && attribute.type() == type)
      return i;
  }
  return -1;
}

}  // namespace

ConfDataServerRunState* QAccessServerRunState::FindDataServer(uint32_t id,
                                                              uint32_t type) {
  ConfAccessServerRunState* state = Mutable();
  const int index = FindIndex(*state, id, type);
  return index < 0 ? nullptr : state->mutable_data_servers(index);
}

const ConfDataServerRunState* QAccessServerRunState::LookupDataServer(
    uint32_t id,
    uint32_t type) const {
  const int index = FindIndex(Get(), id, type);
  return index < 0 ? nullptr : &Get().data_servers(index);
}

bool QAccessServerRunState::AddDataServer(
    const ConfDataServerRunState& server) {
  const ConfServerAttribute& key = server.server_attribute();
  if (FindIndex(Get(), key.id(), key.type()) >= 0)
    return false;
  ConfDataServerRunState* added = Mutable()->add_data_servers();
  added->Clear();
  added->MergeFrom(server);
  return true;
}

void QAccessServerRunState::RemoveDataServer(uint32_t id, uint32_t type) {
  if (FindIndex(Get(), id, type) < 0)
    return;
  ConfAccessServerRunState* state = Mutable();
  const int index = FindIndex(*state, id, type);
  state->mutable_data_servers()->erase(state->mutable_data_servers()->begin() +
                                       index);
}

}  // namespace conf
