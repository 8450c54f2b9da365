// The parts of the whiteboard store that answer what clients address to
// the room (SyncWB, GetPageData), and the digests of its pages.
#include <openssl/sha.h>

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_item_commands.h"
#include "meeting/whiteboard/common/wb_item_impl.h"
#include "meeting/whiteboard/common/wb_item_record_chain.h"
#include "meeting/whiteboard/common/wb_sync_commands.h"
#include "tests/server/whiteboard_store.h"

namespace testserver {

namespace {

// Item records travel in chunks of at most this many bytes.
constexpr int64_t kItemChunkSize = 8192;

std::string Sha256Hex(const std::vector<uint8_t>& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(bytes.data(), bytes.size(), digest);
  std::string hex;
  for (unsigned char byte : digest) {
    char pair[3];
    std::snprintf(pair, sizeof(pair), "%02x", byte);
    hex += pair;
  }
  return hex;
}

}  // namespace

void WhiteboardStore::OnSyncWB(Connection* from, const wb::WBCommand& command) {
  const auto& request = static_cast<const wb::SyncWBCommand&>(command);
  // A client that comes back with its board keeps the pages it reports.
  std::vector<std::pair<wb::WBID, const wb::WBPageSummary*>> kept;
  for (const wb::WBSyncDoc& doc : request.docs) {
    for (const wb::WBPageSummary& page : doc.pages) {
      if (page.flag1 && FindPage(doc.info.doc, page.page)) {
        SetDelivery(from, {doc.info.doc, page.page}, Delivery::kDelivered);
        kept.emplace_back(doc.info.doc, &page);
      }
    }
  }
  wb::SyncWBCommand answer;
  for (const auto& doc : docs_) {
    wb::WBSyncDoc entry;
    entry.info = doc->info;
    for (const auto& page : doc->pages)
      entry.pages.push_back(page->Summary());
    answer.docs.push_back(std::move(entry));
  }
  SendCommand(from, answer);
  for (const auto& doc : docs_)
    Send(from, doc->newDoc);
  if (syncState_ != 0) {
    Send(from, syncUserCommand_);
    if (!sceneCommand_.empty())
      Send(from, sceneCommand_);
    for (const auto& doc : docs_) {
      if (!doc->scene.empty())
        Send(from, doc->scene);
    }
  }
  for (const auto& [doc, summary] : kept) {
    const WhiteboardStorePage* page = FindPage(doc, summary->page);
    if (page->complete())
      CatchUp(from, doc, *page, *summary);
  }
}

void WhiteboardStore::CatchUp(Connection* to,
                              const wb::WBID& doc,
                              const WhiteboardStorePage& page,
                              const wb::WBPageSummary& reported) {
  std::map<wb::WBID, const wb::WBItemKey*> held;
  for (const wb::WBItemSummary& item : reported.items) {
    if (item.flag)
      held[item.item.id] = &item.item;
  }
  wb::DeleteItemCommand remove;
  remove.doc = doc;
  remove.page = page.id();
  for (const auto& [id, key] : held) {
    if (id.owner != to->account && !page.FindItem(id))
      remove.items.push_back(*key);
  }
  std::vector<wb::AddItemCommand> adds;
  const wb::IWBItem* below = nullptr;
  for (const auto& item : page.items()) {
    if (!item->IsContent()) {
      const wb::WBItemKey& key = item->GetKey();
      auto found = held.find(key.id);
      const bool newer =
          found != held.end() && found->second->version < key.version;
      if (newer)
        remove.items.push_back(*found->second);
      if (found == held.end() || newer)
        AppendAddItem(doc, page.id(), *item, below, &adds);
    }
    below = item.get();
  }
  if (!remove.items.empty())
    SendCommand(to, remove);
  for (const wb::AddItemCommand& add : adds)
    SendCommand(to, add);
}

void WhiteboardStore::AppendAddItem(const wb::WBID& doc,
                                    const wb::WBID& page,
                                    const wb::WBItemImpl& item,
                                    const wb::IWBItem* below,
                                    std::vector<wb::AddItemCommand>* adds) {
  const wb::WBItemRecordChain record = item.Serialize();
  const int64_t total = record.TotalSize();
  int32_t index = 0;
  for (int64_t offset = 0; offset < total; ++index) {
    wb::AddItemCommand add;
    add.item.item = item.GetKey();
    add.item.doc = doc;
    add.item.page = page;
    if (below)
      add.anchor = below->GetKey();
    add.index = index;
    add.total = static_cast<int32_t>(total);
    add.data = record.CopyRange(offset, kItemChunkSize, nullptr);
    if (add.length() == 0)
      return;
    offset += add.length();
    add.endOffset = static_cast<int32_t>(offset);
    adds->push_back(std::move(add));
  }
}

void WhiteboardStore::OnGetPageData(Connection* from,
                                    const wb::WBCommand& command) {
  const auto& request = static_cast<const wb::GetPageDataCommand&>(command);
  for (const wb::WBID& page_id : request.pages) {
    WhiteboardStorePage* page = FindPage(request.doc, page_id);
    if (!page)
      continue;
    const PageKey key{request.doc, page_id};
    if (page->complete()) {
      // The cut holds every item command that came before it.
      for (const wb::WBPageData& chunk : page->Cut())
        SendPageData(from, chunk);
      SetDelivery(from, key, Delivery::kDelivered);
      continue;
    }
    if (const auto* received = page->ReceivedChunks()) {
      for (const wb::PostPageDataCommand& stored : *received) {
        wb::WBPageData chunk = stored.chunk;
        chunk.doc = request.doc;
        chunk.page = page_id;
        SendPageData(from, chunk);
      }
    }
    // The relay brings the rest of the transfer, or the whole of one that
    // has not begun.
    SetDelivery(from, key, Delivery::kReceiving);
  }
}

std::vector<WhiteboardPageDigest> WhiteboardStore::Digests() const {
  std::vector<WhiteboardPageDigest> digests;
  for (const auto& doc : docs_) {
    for (const auto& page : doc->pages) {
      WhiteboardPageDigest digest;
      digest.doc = doc->info.doc;
      digest.page = page->id();
      digest.complete = page->complete();
      const auto* received = page->ReceivedChunks();
      digest.pending_chunks =
          received ? static_cast<int32_t>(received->size()) : 0;
      digest.size = 4;
      for (const auto& item : page->items()) {
        const wb::WBItemRecordChain record = item->Serialize();
        digest.size += record.TotalSize();
        digest.items.push_back(
            {item->GetType(), item->GetKey(), Sha256Hex(record.Flatten())});
      }
      digests.push_back(std::move(digest));
    }
  }
  return digests;
}

}  // namespace testserver
