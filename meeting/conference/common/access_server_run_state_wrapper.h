// The access server's run state behind its copy-on-write holder, with the
// operations on its list of data servers, keyed by (id, type), and the rule
// by which a data module picks one of the probed data servers.
#ifndef MEETING_CONFERENCE_COMMON_ACCESS_SERVER_RUN_STATE_WRAPPER_H_
#define MEETING_CONFERENCE_COMMON_ACCESS_SERVER_RUN_STATE_WRAPPER_H_

#include <cstdint>
#include <vector>

#include "core/aio/speed/test_speed_manager.h"

#include "meeting/conference/common/copy_on_write_pb_proxy.h"
#include "meeting/conference/common/pb/conf_access_server_run_state.pb.h"

namespace conf {

// One probed candidate: probes sent and lost, the average round trip
// (avg_ms) and the candidate, whose key holds the data server's id in
// key[0] and its type in key[1].
using ProbeResult = aio::TestResult;

// The selection modes of the start-up options; any other value is
// kSelectBalanced.
enum DataServerSelectMode : uint32_t {
  kSelectBalanced = 0,
  kSelectNearest = 1,
  kSelectMostFree = 2,
};

class QAccessServerRunState
    : public base::CopyOnWritePBProxy<ConfAccessServerRunState> {
 public:
  using CopyOnWritePBProxy<ConfAccessServerRunState>::CopyOnWritePBProxy;

  // Detaches first (it hands out a writable entry); the first entry whose
  // attribute has this id and type, or null.
  ConfDataServerRunState* FindDataServer(uint32_t id, uint32_t type);
  // The same search without detaching.
  const ConfDataServerRunState* LookupDataServer(uint32_t id,
                                                 uint32_t type) const;
  // Appends a copy when no entry has the record's key; false otherwise.
  bool AddDataServer(const ConfDataServerRunState& server);
  // Removes the first entry with this key, if any.
  void RemoveDataServer(uint32_t id, uint32_t type);

  // Chooses the data server to connect to among `results`, reading this
  // run state only. Results none of whose probes were answered are never
  // chosen by a rule; without a choice the answer is
  // results[default_index]. Null only when no rule chooses and
  // `default_index` does not lie within `results` (an empty list, say).
  const ProbeResult* SelectDataServer(const std::vector<ProbeResult>& results,
                                      int default_index,
                                      uint32_t mode) const;

  // Among `candidates` (in round-trip order) whose server this run state
  // knows and, with `need_free_place`, whose online count is below its
  // capacity as received: the least occupied one within 80 ms, passing over
  // less occupied ones that are further away. Null when none qualifies.
  const ProbeResult* PickLeastLoaded(
      const std::vector<const ProbeResult*>& candidates,
      bool need_free_place) const;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ACCESS_SERVER_RUN_STATE_WRAPPER_H_
