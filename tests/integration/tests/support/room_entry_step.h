// The step that asks a client to enter the test server's room as an
// account; the entry's outcome comes later as an "entry_result" callback.
#ifndef TESTS_INTEGRATION_TESTS_SUPPORT_ROOM_ENTRY_STEP_H_
#define TESTS_INTEGRATION_TESTS_SUPPORT_ROOM_ENTRY_STEP_H_

#include <string>

#include <nlohmann/json.hpp>

#include "tests/server/room_description.h"
#include "tests/server/test_server.h"

namespace integration {

nlohmann::json RoomEntryStep(const testserver::TestServer& server,
                             const testserver::RoomDescription& room,
                             const std::string& account);

}  // namespace integration

#endif  // TESTS_INTEGRATION_TESTS_SUPPORT_ROOM_ENTRY_STEP_H_
