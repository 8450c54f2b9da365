/*
 * Finds a room's whiteboard servers by their kind and turns what their stores hold of one document
 * into JSON. Pages from every matching server land in one array, over which the digest is then
 * computed.
 */
#include "tests/integration/tests/support/whiteboard_store_digest.h"

#include <utility>

#include "tests/integration/whiteboard_digest.h"
#include "tests/server/whiteboard_store.h"

namespace integration {

namespace {

// The data server kind of the whiteboard.
constexpr int32_t kWhiteboardServerKind = 2;

}  // namespace

// The first match wins: kinds 1, 2, 2 give index 1. A result equal to the server count must not be
// used as an index.
size_t WhiteboardServerIndex(const testserver::RoomDescription& room) {
  for (size_t i = 0; i < room.data_servers.size(); ++i) {
    if (room.data_servers[i].kind == kWhiteboardServerKind)
      return i;
  }
  return room.data_servers.size();
}

nlohmann::json StoreDocumentDigest(testserver::TestServer& server,
                                   const testserver::RoomDescription& room,
                                   const nlohmann::json& doc) {
  nlohmann::json pages = nlohmann::json::array();
  for (size_t i = 0; i < room.data_servers.size(); ++i) {
    if (room.data_servers[i].kind != kWhiteboardServerKind)
      continue;
    // The callback fills `pages` by reference, so it has to have run before the return below reads
    // them.
    server.WithWhiteboardStore(i, [&](testserver::WhiteboardStore* store) {
      for (const testserver::WhiteboardPageDigest& page : store->Digests()) {
        // Ids are compared as JSON, so a `doc` with an extra or missing field matches no page and
        // leaves `pages` empty.
        if (IdJson(page.doc) != doc)
          continue;
        nlohmann::json items = nlohmann::json::array();
        for (const testserver::WhiteboardItemDigest& item : page.items)
          items.push_back(
              ItemDigestJson(item.type, item.key, item.record_sha256));
        pages.push_back({{"id", IdJson(page.page)},
                         {"complete", page.complete},
                         {"size", page.size},
                         {"items", std::move(items)}});
      }
    });
  }
  return {{"doc", doc},
          {"pages", pages},
          {"digest", WholeDocumentDigest(doc, pages)}};
}

}  // namespace integration
