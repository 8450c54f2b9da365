// The access server's run state behind its copy-on-write holder, with the
// operations on its list of data servers, keyed by (id, type).
#ifndef MEETING_CONFERENCE_COMMON_ACCESS_SERVER_RUN_STATE_WRAPPER_H_
#define MEETING_CONFERENCE_COMMON_ACCESS_SERVER_RUN_STATE_WRAPPER_H_

#include <cstdint>

#include "meeting/conference/common/copy_on_write_pb_proxy.h"
#include "meeting/conference/common/pb/conf_access_server_run_state.pb.h"

namespace conf {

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
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ACCESS_SERVER_RUN_STATE_WRAPPER_H_
