// The fixture of the whiteboard module's room tests: the data modules' room
// (loopback servers, attendees entered, a client engine) in which one
// attendee's whiteboard module joins, its service on the test thread as in
// the program, and access to the whiteboard servers' stores.
#ifndef MEETING_CONFERENCE_CLIENT_WHITEBOARD_TESTS_SUPPORT_WHITEBOARD_ROOM_TEST_H_
#define MEETING_CONFERENCE_CLIENT_WHITEBOARD_TESTS_SUPPORT_WHITEBOARD_ROOM_TEST_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "meeting/conference/client/whiteboard/tests/support/whiteboard_probe.h"
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "tests/server/whiteboard_store.h"

namespace conf {

class WhiteboardRoomTest : public DataModuleRoomTest {
 protected:
  static constexpr int32_t kWhiteboardKind = 2;

  void TearDown() override;

  // `account`'s module, its channel logged in, allowed to edit.
  void Join(const std::string& account);

  wb::IWBClientEngine* engine() { return module_->GetEngine(); }

  // Runs `task` on the store of every whiteboard server.
  void WithStores(
      const std::function<void(testserver::WhiteboardStore*)>& task);

  // The pages of the store that holds the module's documents.
  std::vector<testserver::WhiteboardPageDigest> StoreDigests();

  WhiteboardProbe* module_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_WHITEBOARD_TESTS_SUPPORT_WHITEBOARD_ROOM_TEST_H_
