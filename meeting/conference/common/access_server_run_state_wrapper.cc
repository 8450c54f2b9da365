#include "meeting/conference/common/access_server_run_state_wrapper.h"

#include <algorithm>

#include "base/logging.h"

namespace conf {

namespace {

constexpr double kLowLoadRatio = 0.3;
constexpr double kNearRoundTripMs = 80.0;
constexpr int64_t kDefaultCapacity = 30;

// What the rule reads of a probed server in the run state.
struct KnownServer {
  const ConfDataServerRunState* server = nullptr;
  uint32_t online = 0;
  // max_attendees as received.
  uint32_t max_attendees = 0;
  // max_attendees, or 30 when that is 0 or negative as a signed number.
  int64_t capacity = kDefaultCapacity;
};

KnownServer LookupProbed(const QAccessServerRunState& state,
                         const ProbeResult& result) {
  KnownServer known;
  known.server =
      state.LookupDataServer(result.address.key[0], result.address.key[1]);
  if (!known.server)
    return known;
  const ConfServerState& server_state = known.server->server_state();
  known.online = server_state.online_attendees();
  known.max_attendees = server_state.max_attendees();
  const int32_t signed_max = static_cast<int32_t>(known.max_attendees);
  known.capacity = signed_max > 0 ? signed_max : kDefaultCapacity;
  return known;
}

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

const ProbeResult* QAccessServerRunState::SelectDataServer(
    const std::vector<ProbeResult>& results,
    int default_index,
    uint32_t mode) const {
  const ProbeResult* fallback =
      default_index >= 0 && static_cast<size_t>(default_index) < results.size()
          ? &results[default_index]
          : nullptr;

  std::vector<const ProbeResult*> candidates;
  for (const ProbeResult& result : results) {
    if (result.lost >= result.sent) {
      LOG(INFO) << "Net Slow Lost All Packet=" << result.address.host;
      continue;
    }
    candidates.push_back(&result);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const ProbeResult* a, const ProbeResult* b) {
                     return a->avg_ms < b->avg_ms;
                   });

  if (mode == kSelectNearest) {
    for (const ProbeResult* candidate : candidates) {
      if (LookupProbed(*this, *candidate).server)
        return candidate;
    }
    return fallback;
  }

  if (mode == kSelectMostFree) {
    const ProbeResult* best = nullptr;
    int64_t best_free = 0;
    for (const ProbeResult* candidate : candidates) {
      const KnownServer known = LookupProbed(*this, *candidate);
      if (!known.server)
        continue;
      const int64_t free_places = known.capacity - known.online;
      if (free_places > best_free) {
        best = candidate;
        best_free = free_places;
      }
    }
    return best ? best : fallback;
  }

  for (const ProbeResult* candidate : candidates) {
    const KnownServer known = LookupProbed(*this, *candidate);
    if (!known.server)
      continue;
    const double load =
        static_cast<double>(known.online) / static_cast<double>(known.capacity);
    if (load < kLowLoadRatio && candidate->avg_ms <= kNearRoundTripMs) {
      LOG(INFO) << "Server Attendee OnlineNums=" << known.online
                << " Server Attendee MaxNums=" << known.max_attendees
                << " Type=" << known.server->server_attribute().type()
                << " Address=" << candidate->address.host;
      return candidate;
    }
  }
  if (const ProbeResult* picked = PickLeastLoaded(candidates, true))
    return picked;
  if (const ProbeResult* picked = PickLeastLoaded(candidates, false))
    return picked;
  return fallback;
}

const ProbeResult* QAccessServerRunState::PickLeastLoaded(
    const std::vector<const ProbeResult*>& candidates,
    bool need_free_place) const {
  std::vector<const ProbeResult*> left = candidates;
  while (true) {
    auto least = left.end();
    uint32_t least_online = 0;
    for (auto it = left.begin(); it != left.end(); ++it) {
      const KnownServer known = LookupProbed(*this, **it);
      if (!known.server)
        continue;
      if (need_free_place && known.online >= known.max_attendees)
        continue;
      if (least == left.end() || known.online < least_online) {
        least = it;
        least_online = known.online;
      }
    }
    if (least == left.end())
      return nullptr;
    if ((*least)->avg_ms <= kNearRoundTripMs)
      return *least;
    left.erase(least);
  }
}

}  // namespace conf
