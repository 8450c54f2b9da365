/*
 * Packs the server's addresses and the room's id, token and password into one JSON command;
 * nothing is sent here, the caller hands it to a client.
 */
#include "tests/integration/tests/support/room_entry_step.h"

namespace integration {

nlohmann::json RoomEntryStep(const testserver::TestServer& server,
                             const testserver::RoomDescription& room,
                             const std::string& account) {
  return {{"op", "enter"},
          {"servers", server.access_address_list()},
          {"conference_id", room.conference_id},
          {"account", account},
          {"token", room.token},
          {"password", room.password}};
}

}  // namespace integration
