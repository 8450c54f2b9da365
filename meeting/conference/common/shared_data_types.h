// Plain records that the shared conference data store takes in and hands
// out: the engine's options, the entry parameters and one data-server
// address.
#ifndef MEETING_CONFERENCE_COMMON_SHARED_DATA_TYPES_H_
#define MEETING_CONFERENCE_COMMON_SHARED_DATA_TYPES_H_

#include <cstdint>

namespace conf {

// Eight 32-bit words copied in by the hub before any other use; the store
// reads only the terminal type.
struct SharedDataOptions {
  int32_t values[7] = {};
  int32_t terminal_type = 0;
};

// What the user interface fills to enter a room; texts are NUL-terminated.
struct EntryConferenceParams {
  int64_t org_id = 0;
  uint32_t conf_id = 0;
  uint32_t entry_type = 0;
  uint32_t role = 0;
  char account[128] = {};
  char name[128] = {};
  char client_version[128] = {};
  char client_language[64] = {};
  char guid[64] = {};
  char extensions[256] = {};
};

// One reachable address of a data server.
struct DataServerAddress {
  uint32_t server_id = 0;
  uint32_t server_kind = 0;
  uint32_t state_is_8 = 0;
  uint32_t state_value3 = 0;
  uint32_t state_value2 = 0;
  uint32_t port = 0;
  char ip[256] = {};
  char host[256] = {};
  char name[128] = {};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_SHARED_DATA_TYPES_H_
