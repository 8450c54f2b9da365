// What the loopback servers' whiteboard store holds of a document, in the
// form of a headless client's "wb_digest" answer (whiteboard_digest.h), so
// that a test compares the clients' boards with the server's.
#ifndef TESTS_INTEGRATION_TESTS_SUPPORT_WHITEBOARD_STORE_DIGEST_H_
#define TESTS_INTEGRATION_TESTS_SUPPORT_WHITEBOARD_STORE_DIGEST_H_

#include <cstddef>

#include <nlohmann/json.hpp>

#include "tests/server/room_description.h"
#include "tests/server/test_server.h"

namespace integration {

// The index of the room's whiteboard data server; the server count when
// the room has none.
size_t WhiteboardServerIndex(const testserver::RoomDescription& room);

// {"doc", "pages": [{"id", "complete", "size", "items"}], "digest"} of the
// store's pages of `doc` (a document id as the item lines give it).
nlohmann::json StoreDocumentDigest(testserver::TestServer& server,
                                   const testserver::RoomDescription& room,
                                   const nlohmann::json& doc);

}  // namespace integration

#endif  // TESTS_INTEGRATION_TESTS_SUPPORT_WHITEBOARD_STORE_DIGEST_H_
