/*
 * Reduces a whiteboard document to JSON from the bottom up: each item is serialized and hashed,
 * the page entries gather the item entries, and the document hash is taken over the text of those
 * entries. A change in one item's record therefore shows in its own hash and in the document's.
 * The builders for ids, keys and items take plain values, so that values from elsewhere can be
 * given the same shape.
 */
#include "tests/integration/whiteboard_digest.h"

#include <openssl/sha.h>

#include <cstdio>
#include <utility>

#include "meeting/whiteboard/common/wb_item.h"
#include "meeting/whiteboard/common/wb_item_impl.h"
#include "meeting/whiteboard/common/wb_item_record_chain.h"
#include "meeting/whiteboard/common/wb_page_interface.h"

namespace integration {

using nlohmann::json;

std::string Sha256Hex(const std::vector<uint8_t>& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(bytes.data(), bytes.size(), digest);
  std::string hex;
  for (unsigned char byte : digest) {
    // Two digits and the terminating zero that snprintf writes. The padding turns the byte 10 into
    // "0a", which keeps each hash 64 characters long.
    char pair[3];
    std::snprintf(pair, sizeof(pair), "%02x", byte);
    hex += pair;
  }
  return hex;
}

json IdJson(const wb::WBID& id) {
  return {{"number", id.number}, {"owner", id.owner}};
}

// The whole key enters the document digest, so boards whose items look alike but differ in version
// or modifier digest differently.
json KeyJson(const wb::WBItemKey& key) {
  return {{"id", IdJson(key.id)},
          {"modifier", key.modifier},
          {"previous_modifier", key.previousModifier},
          {"version", key.version},
          {"previous_version", key.previousVersion}};
}

json ItemDigestJson(uint32_t type,
                    const wb::WBItemKey& key,
                    const std::string& record_sha256) {
  return {{"type", type}, {"key", KeyJson(key)}, {"sha256", record_sha256}};
}

// Hashes the compact dump of a reduced copy. JSON objects keep their keys sorted, so the order in
// which fields were set does not matter, while the order of pages and items does. A page without
// one of the three fields makes at() throw.
std::string WholeDocumentDigest(const json& doc_id, const json& pages) {
  json content = {{"doc", doc_id}, {"pages", json::array()}};
  for (const json& page : pages) {
    content["pages"].push_back({{"id", page.at("id")},
                                {"size", page.at("size")},
                                {"items", page.at("items")}});
  }
  const std::string text = content.dump();
  return Sha256Hex(std::vector<uint8_t>(text.begin(), text.end()));
}

json DocumentDigest(const wb::IWBDoc& doc) {
  json pages = json::array();
  for (wb::IWBPage* page : doc.GetPages()) {
    // The count header, then every record.
    int64_t size = 4;
    json items = json::array();
    for (wb::IWBItem* item : page->GetItems()) {
      // Only this implementation can be serialized; an item of another class counts neither in the
      // list nor in the size.
      const auto* impl = dynamic_cast<const wb::WBItemImpl*>(item);
      if (!impl)
        continue;
      const wb::WBItemRecordChain record = impl->Serialize();
      // Records of 100 and 60 bytes make a page of 4 + 100 + 60 = 164.
      size += record.TotalSize();
      items.push_back(ItemDigestJson(impl->GetType(), impl->GetKey(),
                                     Sha256Hex(record.Flatten())));
    }
    pages.push_back({{"id", IdJson(page->GetId())},
                     {"index", page->GetIndex()},
                     {"state", page->GetState()},
                     {"size", size},
                     {"items", std::move(items)}});
  }
  json doc_id = IdJson(doc.GetId());
  // Has to be computed before the return statement, which moves doc_id and pages away.
  std::string digest = WholeDocumentDigest(doc_id, pages);
  return {{"doc", std::move(doc_id)},
          {"pages", std::move(pages)},
          {"digest", std::move(digest)}};
}

}  // namespace integration
