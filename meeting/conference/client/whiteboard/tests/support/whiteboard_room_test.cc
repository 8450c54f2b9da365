/*
 * Join builds a probe module on the attendee's shared data and drives it to a logged-in channel;
 * the store helpers then look at the server side. `module_` is borrowed, as Register takes the
 * ownership.
 */
#include "meeting/conference/client/whiteboard/tests/support/whiteboard_room_test.h"

#include <memory>

#include "meeting/conference/common/conf_shared_data.h"

namespace conf {

void WhiteboardRoomTest::TearDown() {
  // Dropped first so that no pointer to the module is left while the base tears the room down.
  module_ = nullptr;
  DataModuleRoomTest::TearDown();
}

void WhiteboardRoomTest::Join(const std::string& account) {
  RoomSharedData* data = SharedDataFor(account);
  QAccessServerRunState access;
  *access.Mutable() = answers_[account].access_state;
  // The server list is set before the module starts work and looks for a server.
  data->SetAccessServerRunState(access);
  module_ = Register(std::make_unique<WhiteboardProbe>(data, 0),
                     /*own_thread=*/false);
  module_->OnStartwork(Info(account));
  module_->OnRightsChanged(true);
  ASSERT_TRUE(module_->RunUntil([&] { return module_->connected(); }))
      << account << "'s whiteboard channel never logged in";
}

void WhiteboardRoomTest::WithStores(
    const std::function<void(testserver::WhiteboardStore*)>& task) {
  for (size_t i = 0; i < room_.data_servers.size(); ++i) {
    if (room_.data_servers[i].kind == kWhiteboardKind) {
      EXPECT_TRUE(server_->WithWhiteboardStore(i, task));
    }
  }
}

std::vector<testserver::WhiteboardPageDigest>
WhiteboardRoomTest::StoreDigests() {
  std::vector<testserver::WhiteboardPageDigest> digests;
  WithStores([&](testserver::WhiteboardStore* store) {
    // Stores without documents are skipped, or an empty one visited later would overwrite the
    // digests. If no store has documents, the result is empty.
    if (store->document_count() > 0)
      digests = store->Digests();
  });
  return digests;
}

}  // namespace conf
