// The records that pass between the business module, a data module and its
// channel handler: one data-server address, the start-of-work record and
// the description of a server that the user switches to.
#ifndef MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_MODULE_TYPES_H_
#define MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_MODULE_TYPES_H_

#include <cstdint>
#include <string>

#include "meeting/conference/common/access_server_run_state_wrapper.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/conf_records.h"

namespace conf {

// One data-server address: a candidate, the selected server or the broken
// one. The key holds the server's type in its high and its id in its low
// 32 bits.
struct SelectedDataServer {
  std::string address;
  int32_t port = 0;
  int32_t reserved = 0;
  int64_t server_key = 0;

  uint32_t id() const { return static_cast<uint32_t>(server_key); }
  uint32_t type() const {
    return static_cast<uint32_t>(static_cast<uint64_t>(server_key) >> 32);
  }
  static int64_t MakeKey(uint32_t type, uint32_t id) {
    return static_cast<int64_t>((static_cast<uint64_t>(type) << 32) | id);
  }
};

// What the business module hands to the data modules when work starts and
// when the start-up options change. The three records share their messages
// with the business module's copies until one side writes.
struct DataModuleStartInfo {
  // The room's data-server selection mode: 0, 1 or 2.
  int32_t selection_type = 0;
  // The conference password's digest text that keys the login proof.
  std::string password;
  QConfAttendee own_attendee;
  QConfAttribute attribute;
  QAccessServerRunState access_state;
};

// A data server the user asked to switch to.
struct DataServerDescription {
  std::string address;
  int32_t port = 0;
  uint32_t server_id = 0;
  int32_t kind = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_MODULE_TYPES_H_
