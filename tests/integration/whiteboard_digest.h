// What a headless client tells of a whiteboard document so that tests can
// compare boards: per page its id, index, state and size and, bottom first,
// each item's type, key and the SHA-256 of its item record, plus one
// digest of the whole document. The size counts the page data the page
// would be cut into (the item count and every record), as the loopback
// whiteboard store counts its own pages, so that a client's pages and the
// store's compare field by field.
//
//   {"doc": {"number": 1, "owner": "alice"},
//    "pages": [{"id": {...}, "index": 0, "state": 2, "size": 4,
//               "items": [{"type": 1, "key": {...}, "sha256": "..."}]}],
//    "digest": "..."}
//
// The whole-document digest covers the document id and every page's id,
// size and items, not the page states (a page loading here and loaded
// there holds the same board once both are loaded).
#ifndef TESTS_INTEGRATION_WHITEBOARD_DIGEST_H_
#define TESTS_INTEGRATION_WHITEBOARD_DIGEST_H_

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "meeting/whiteboard/common/wb_doc_interface.h"
#include "meeting/whiteboard/common/wb_id.h"
#include "meeting/whiteboard/common/wb_item_key.h"

namespace integration {

// Lower-case hex SHA-256.
std::string Sha256Hex(const std::vector<uint8_t>& bytes);

nlohmann::json IdJson(const wb::WBID& id);
nlohmann::json KeyJson(const wb::WBItemKey& key);
nlohmann::json ItemDigestJson(uint32_t type,
                              const wb::WBItemKey& key,
                              const std::string& record_sha256);

// The document's digest as above.
nlohmann::json DocumentDigest(const wb::IWBDoc& doc);

// The digest of a document given as its id and its pages ({"id", "size",
// "items"} each; other fields are not read), so that a test can digest the
// store's pages the same way.
std::string WholeDocumentDigest(const nlohmann::json& doc_id,
                                const nlohmann::json& pages);

}  // namespace integration

#endif  // TESTS_INTEGRATION_WHITEBOARD_DIGEST_H_
